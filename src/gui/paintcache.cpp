/*
 * Draws repeated parts of a widget once into an image on their background and from then on copies
 * that image into place. The draw method first decides whether a copy would match straight
 * painting pixel for pixel; if not, it paints through the caller's function directly. On a cache
 * miss it paints into a new image in the device's format, trims blank columns on the right with
 * cropToInk, and hands the image to the cache, which owns it.
 */
#include "paintcache.h"

#include <QColor>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QTransform>

#include <cmath>

namespace {

bool whole(qreal value)
{
    // A NaN or infinite value is never whole, so a degenerate transform turns caching off.
    return std::isfinite(value) && std::floor(value) == value;
}

// The image the painter draws on (a widget's backing store, a pixmap's
// image), when it is one.
const QImage *deviceImage(const QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    // Only an image device exposes the format and pixel ratio that the cached copy must match.
    return device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device) : nullptr;
}

// Columns right of the last one that shows anything but the background are
// background too: the image ends before them, and the copy leaves them as
// they are.
void cropToInk(QImage &image, const QColor &background)
{
    if (image.depth() != 32 || image.isNull())
        return;
    // Filling a 1x1 image in the same format gives the background's exact stored pixel value to
    // compare against.
    QImage probe(1, 1, image.format());
    probe.fill(background);
    const quint32 plain = *reinterpret_cast<const quint32 *>(probe.constScanLine(0));
    int width = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        // Each row is scanned only to the right of the widest ink found so far.
        for (int x = image.width(); x > width; --x) {
            if (line[x - 1] != plain) {
                width = x;
                break;
            }
        }
    }
    // Whole logical pixels, so that the image keeps its scaling exactly.
    const qreal dpr = image.devicePixelRatio();
    const int ratio = static_cast<int>(dpr);
    // The width is rounded up to whole logical pixels: for example, 7 device columns at ratio 2
    // become 8.
    width = (width + ratio - 1) / ratio * ratio;
    if (width < image.width()) {
        image = image.copy(0, 0, width, image.height());
        image.setDevicePixelRatio(dpr);
    }
}

}  // namespace

PaintCache::PaintCache(qsizetype maxBytes) : m_images(maxBytes)
{
}

void PaintCache::draw(QPainter &painter, const QRect &rect, const QColor &background, const QString &key,
                      const std::function<void(QPainter &)> &paint)
{
    const QImage *device = deviceImage(painter);
    const QTransform &toDevice = painter.deviceTransform();
    const qreal ratio = device ? device->devicePixelRatio() : 0;
    const QPointF corner = toDevice.map(QPointF(rect.topLeft()));
    // The size is estimated before cropping, so an image the cache could never hold is not made.
    const qsizetype bytes =
        device ? qsizetype(rect.width() * ratio) * qsizetype(rect.height() * ratio) * device->depth() / 8 : 0;
    const bool copies = device && background.alpha() == 255 && painter.opacity() == 1.0 &&
                        painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                        toDevice.type() <= QTransform::TxScale && whole(ratio) && ratio >= 1 &&
                        toDevice.m11() == ratio && toDevice.m22() == ratio && whole(corner.x()) && whole(corner.y()) &&
                        !rect.isEmpty() && bytes <= m_images.maxCost();
    const auto paintStraight = [&] {
        painter.save();
        painter.translate(rect.topLeft());
        paint(painter);
        painter.restore();
    };
    if (!copies) {
        paintStraight();
        return;
    }

    // The ratio, background and format are part of the key, so the same part on another screen or
    // colour gets its own image.
    const Key name{key, rect.size(), static_cast<int>(ratio), background.rgba(), static_cast<int>(device->format())};
    const QImage *image = m_images.object(name);
    if (!image) {
        auto *made = new QImage(rect.size() * ratio, device->format());
        made->setDevicePixelRatio(ratio);
        made->fill(background);
        {
            QPainter part(made);
            part.setRenderHints(painter.renderHints());
            part.setFont(painter.font());
            part.setPen(painter.pen());
            part.setBrush(painter.brush());
            part.setLayoutDirection(painter.layoutDirection());
            paint(part);
        }
        cropToInk(*made, background);
        image = made;
        // On a failed insert, QCache deletes the image, so the part is painted straight instead.
        if (!m_images.insert(name, made, made->sizeInBytes())) {
            paintStraight();
            return;
        }
    }
    // The image's pixel ratio makes it draw at the rectangle's logical size.
    painter.drawImage(QPointF(rect.topLeft()), *image);
}

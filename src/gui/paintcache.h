#pragma once

#include <QCache>
#include <QColor>
#include <QHashFunctions>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QRect;

// Parts of a widget that come back paint after paint (a line of text, a
// labelled box) drawn once on their plain background into an image, and from
// then on copied: a copy costs a small part of blending a line's glyphs
// again. What it draws is, pixel for pixel, what drawing the part straight on
// that background gives: the image has the format and the scaling of the
// painter's device and lies on whole device pixels. Where it cannot (a
// painter that rotates, shears or scales by a fraction, a device that is not
// an image, a background that is not one opaque colour, a painter with an
// opacity or another way of composing) the part is drawn straight.
class PaintCache
{
public:
    // Keeps images of up to this many bytes in all; those drawn least
    // recently go first.
    explicit PaintCache(qsizetype maxBytes);

    // Draws the part in `rect`, which `background` fills; `paint` draws it
    // with the painter's origin at the rectangle's top left corner, and must
    // not draw outside it. `key` names the part and everything its look
    // depends on besides its size, its background, and the painter's font,
    // pen, brush and hints, which `paint` starts with.
    void draw(QPainter &painter, const QRect &rect, const QColor &background, const QString &key,
              const std::function<void(QPainter &)> &paint);
    void clear() { m_images.clear(); }

    // Images held, and their bytes (for tests).
    int count() const { return static_cast<int>(m_images.count()); }
    qsizetype bytes() const { return m_images.totalCost(); }

private:
    struct Key {
        QString part;
        QSize size;
        int ratio;
        QRgb background;
        int format;

        bool operator==(const Key &other) const
        {
            return part == other.part && size == other.size && ratio == other.ratio && background == other.background &&
                   format == other.format;
        }
    };
    friend size_t qHash(const Key &key, size_t seed)
    {
        return qHashMulti(seed, key.part, key.size.width(), key.size.height(), key.ratio, key.background, key.format);
    }

    QCache<Key, QImage> m_images;
};

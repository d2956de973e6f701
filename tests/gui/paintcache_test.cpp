// Parts of a widget drawn once and copied from then on must look, pixel for
// pixel, as when they are drawn straight onto their background, on every
// kind of image a widget is painted on, and keep within their memory.

#include "dialogunits.h"
#include "paintcache.h"
#include "rowtext.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const QColor kBackground(0xf7, 0xf5, 0xe9);

struct Part {
    const char *name;
    QSize size;
    std::function<void(QPainter &)> paint;
    bool dashed = false;
};

QString longName()
{
    return QStringLiteral("Regional pavement preservation program contract: crack sealing, chip seals, thin "
                          "overlays and microsurfacing on the whole network, with \u00c5ngstr\u00f6m-level "
                          "W\u00c2VE precision gjpqy()[]{}");
}

// A line as a view draws it: cut at its box, or short in a wide one.
Part line(const char *name, const QString &text, int width)
{
    const QFont font = DialogUnits::dialogFont();
    const int height = QFontMetrics(font).height() + 2;
    const auto row = std::make_shared<RowText>(text, font, Qt::LeftToRight, QSize(width - 4, height));
    return {name, QSize(width, height), [row, width, height](QPainter &p) {
                p.setPen(QColor(0x20, 0x20, 0x60));
                row->draw(p, QRect(2, 0, width - 4, height));
            }};
}

// A box as the chain's picture draws it: a border, dashed or thick, a fill,
// two lines of a name, one struck through.
Part box(const char *name, bool dashed, int thickness)
{
    const QFont font = DialogUnits::dialogFont();
    const int lineHeight = QFontMetrics(font).height();
    const QSize size(170, 2 * lineHeight + 8);
    const auto first = std::make_shared<RowText>(QStringLiteral("Keep the roadside"), font, Qt::LeftToRight,
                                                 QSize(size.width() - 8, lineHeight));
    const auto second = std::make_shared<RowText>(QStringLiteral("assets in good repair\u2026"), font, Qt::LeftToRight,
                                                  QSize(size.width() - 8, lineHeight));
    const auto paint = [=](QPainter &p) {
        QPen border(Qt::darkGray, thickness);
        border.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
        border.setJoinStyle(Qt::MiterJoin);
        p.setPen(border);
        p.setBrush(QColor(0xe0, 0xe8, 0xff));
        p.drawRect(QRect(QPoint(0, 0), size).adjusted(thickness / 2, thickness / 2, -1, -1));
        p.setPen(Qt::black);
        first->draw(p, QRect(4, 4, size.width() - 8, lineHeight));
        second->draw(p, QRect(4, 4 + lineHeight, size.width() - 8, lineHeight));
        p.drawLine(4, 4 + lineHeight + lineHeight / 2, 120, 4 + lineHeight + lineHeight / 2);
    };
    return {name, size, paint, dashed};
}

std::vector<Part> parts()
{
    return {
        line("a line cut at its box", longName(), 260),
        line("a short line in a wide box", QStringLiteral("Suggested, because:"), 420),
        line("a line of glyphs reaching out", QStringLiteral("\u00c2\u00ca\u00ce gjpqy \u00c5 jigsaw"), 90),
        box("a dashed box", true, 1),
        box("a thick box", false, 2),
        {"nothing", QSize(40, 12), [](QPainter &) {}},
    };
}

struct Device {
    const char *name;
    QImage::Format format;
    qreal ratio;
    bool copies;  // whether the part is kept and copied there
};

const Device kDevices[] = {
    {"RGB32", QImage::Format_RGB32, 1, true},
    {"ARGB32 premultiplied", QImage::Format_ARGB32_Premultiplied, 1, true},
    {"RGB16", QImage::Format_RGB16, 1, true},
    {"RGB32 at twice the pixels", QImage::Format_RGB32, 2, true},
    {"RGB32 at 150 %", QImage::Format_RGB32, 1.5, false},
};

// A device filled with the background, with room round the part at an odd
// place but on the right, where the part ends as a view's row ends at its
// edge (a line cut at its box draws on past it), drawn on by `draw` with the
// part's rectangle, under `clip` when it is not empty.
QImage drawn(const Device &device, const QRect &rect, const QRect &clip,
             const std::function<void(QPainter &, const QRect &)> &draw)
{
    const QSize logical(rect.right() + 1, rect.bottom() + 6);
    QImage image(logical * device.ratio, device.format);
    image.setDevicePixelRatio(device.ratio);
    image.fill(kBackground);
    QPainter painter(&image);
    if (!clip.isEmpty())
        painter.setClipRect(clip);
    draw(painter, rect);
    painter.end();
    return image;
}

QImage straight(const Device &device, const Part &part, const QRect &rect, const QRect &clip)
{
    return drawn(device, rect, clip, [&](QPainter &p, const QRect &r) {
        p.translate(r.topLeft());
        part.paint(p);
    });
}

QImage cached(PaintCache &cache, const Device &device, const Part &part, const QRect &rect, const QRect &clip)
{
    return drawn(device, rect, clip, [&](QPainter &p, const QRect &r) {
        cache.draw(p, r, kBackground, QString::fromLatin1(part.name), part.paint);
    });
}

}  // namespace

TEST(PaintCacheTest, DrawsEveryPartAsDrawingItStraightDoes)
{
    for (const Device &device : kDevices) {
        for (const Part &part : parts()) {
            // A dash pattern on a scaled device may start elsewhere in a
            // part's own image: such parts are drawn straight (ChainPicture).
            if (part.dashed && device.ratio != 1)
                continue;
            const QRect rect(QPoint(3, 7), part.size);
            // Whole, and with only a strip through its middle exposed.
            const QRect strips[] = {QRect(), QRect(rect.left() + 11, rect.top() + 3, 37, rect.height())};
            for (const QRect &clip : strips) {
                SCOPED_TRACE(std::string(device.name) + ", " + part.name + (clip.isEmpty() ? "" : ", clipped"));
                PaintCache cache(64 * 1024 * 1024);
                const QImage expected = straight(device, part, rect, clip);
                // Drawn and kept, then copied.
                EXPECT_TRUE(cached(cache, device, part, rect, clip) == expected);
                EXPECT_TRUE(cached(cache, device, part, rect, clip) == expected);
                EXPECT_EQ(cache.count(), device.copies ? 1 : 0);
            }
        }
    }
}

TEST(PaintCacheTest, TheBackgroundAndTheSizeAreEachOtherParts)
{
    const Device &device = kDevices[0];
    const Part part = box("a dashed box", true, 1);
    PaintCache cache(64 * 1024 * 1024);
    for (const QColor &background : {kBackground, QColor(Qt::white), kBackground}) {
        for (const QSize &size : {part.size, part.size + QSize(20, 0)}) {
            const Part sized{part.name, size, part.paint};
            const QRect rect(QPoint(3, 7), size);
            // The part's rectangle has its background before it is drawn.
            const QImage expected = drawn(device, rect, QRect(), [&](QPainter &p, const QRect &r) {
                p.fillRect(r, background);
                p.translate(r.topLeft());
                part.paint(p);
            });
            const QImage actual = drawn(device, rect, QRect(), [&](QPainter &p, const QRect &r) {
                p.fillRect(r, background);
                cache.draw(p, r, background, QString::fromLatin1(part.name), part.paint);
            });
            EXPECT_TRUE(actual == expected) << qPrintable(background.name()) << " " << size.width();
        }
    }
    EXPECT_EQ(cache.count(), 4);
}

TEST(PaintCacheTest, WhatCannotBeCopiedExactlyIsDrawnStraight)
{
    const Device &device = kDevices[0];
    const Part part = line("a line cut at its box", longName(), 260);
    struct Case {
        const char *name;
        QColor background;
        std::function<void(QPainter &)> set;
    };
    const Case cases[] = {
        {"a translucent background", QColor(255, 255, 255, 128), [](QPainter &) {}},
        {"a painter with an opacity", kBackground, [](QPainter &p) { p.setOpacity(0.5); }},
        {"half a pixel off", kBackground, [](QPainter &p) { p.translate(0.5, 0); }},
        {"a rotated painter", kBackground, [](QPainter &p) { p.rotate(3); }},
        {"another way of composing", kBackground,
         [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect rect(QPoint(3, 7), part.size);
        const QImage expected = drawn(device, rect, QRect(), [&](QPainter &p, const QRect &r) {
            c.set(p);
            p.translate(r.topLeft());
            part.paint(p);
        });
        PaintCache cache(64 * 1024 * 1024);
        const QImage actual = drawn(device, rect, QRect(), [&](QPainter &p, const QRect &r) {
            c.set(p);
            cache.draw(p, r, c.background, QString::fromLatin1(part.name), part.paint);
        });
        EXPECT_TRUE(actual == expected);
        EXPECT_EQ(cache.count(), 0);
    }
}

TEST(PaintCacheTest, KeepsWithinItsBytesTheLeastRecentlyDrawnGoingFirst)
{
    const Device &device = kDevices[0];
    const Part wide = line("a line cut at its box", longName(), 260);
    const qsizetype budget = 4 * 260 * wide.size.height() * 4;  // four such lines
    PaintCache cache(budget);
    for (int i = 0; i < 12; ++i) {
        const Part part{wide.name, wide.size, wide.paint};
        const QString key = QStringLiteral("line %1").arg(i);
        const QRect rect(QPoint(3, 7), part.size);
        const QImage expected = straight(device, part, rect, QRect());
        const QImage actual = drawn(device, rect, QRect(), [&](QPainter &p, const QRect &r) {
            cache.draw(p, r, kBackground, key, part.paint);
        });
        EXPECT_TRUE(actual == expected) << i;
        EXPECT_LE(cache.bytes(), budget);
    }
    EXPECT_EQ(cache.count(), 4);

    // A part larger than everything it may keep is drawn all the same.
    PaintCache small(64);
    const QRect rect(QPoint(3, 7), wide.size);
    EXPECT_TRUE(cached(small, device, wide, rect, QRect()) == straight(device, wide, rect, QRect()));
    EXPECT_EQ(small.count(), 0);
}

TEST(PaintCacheTest, KeepsOnlyAsMuchOfAPartAsShowsMoreThanItsBackground)
{
    const Device &device = kDevices[0];
    const Part part = line("a short line in a wide box", QStringLiteral("Suggested, because:"), 420);
    PaintCache cache(64 * 1024 * 1024);
    const QRect rect(QPoint(3, 7), part.size);
    ASSERT_TRUE(cached(cache, device, part, rect, QRect()) == straight(device, part, rect, QRect()));
    EXPECT_LT(cache.bytes(), part.size.width() * part.size.height() * 4 / 2);
}

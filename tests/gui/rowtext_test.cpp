// A list lays each item's text out once and draws only the glyphs that can
// show in its row; what it draws must be, pixel for pixel, what drawText
// draws of the whole text in the same box.

#include "dialogunits.h"
#include "rowtext.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// The box at an odd place in a picture with room above, below and to the
// left of it, so that any pixel drawn outside the box shows too; the
// picture ends at the box's right edge, as a list's rows do.
QImage drawn(const QFont &font, QSize size, const std::function<void(QPainter &, const QRect &)> &draw)
{
    QImage image(size.width() + 3, size.height() + 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    draw(painter, QRect(QPoint(3, 7), size));
    return image;
}

QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

}  // namespace

TEST(RowTextTest, DrawsWhatDrawTextDrawsOfTheWholeText)
{
    const QString texts[] = {
        QStringLiteral("Pavement: Interstate lane-miles in good condition (IRI below 95 in/mi), "
                       "as a share of all Interstate lane-miles inspected this year"),
        repeated(QStringLiteral("il.,;:|!' "), 30),               // the narrowest characters
        repeated(QStringLiteral("AVAToTyYoP.r,v.y,LTWaFe"), 20),  // pairs that kern
        repeated(QStringLiteral("\u00c0\u00e9\u00ee\u00f5\u00fc\u00ff\u00df\u00a0ffi fl \u00c7\u00e7"), 20),
        repeated(QStringLiteral("W"), 200),
        // Reaching high and low: accents on capitals, descenders, brackets.
        repeated(
            QStringLiteral("\u00c2\u00ca\u00ce\u00d4\u00db\u00c4\u00cb\u00cf\u00d6\u00dc\u00c5 gjpqy()[]{}|@_\u00b8"),
            12),
        QStringLiteral("\u00c5ngstr\u00f6m"),
        QStringLiteral("jigsaw"),
        QStringLiteral("Tabs\tand\rreturns\nas spaces, a soft\u00adhyphen, & an ampersand"),
        QStringLiteral("Beyond Latin-1: \u20ac \u6f22\u5b57 \u0391\u03b2 e\u0301 \u05e9\u05dc\u05d5\u05dd at the end"),
        QStringLiteral("Short"),
        QStringLiteral("Trailing spaces   "),
        QStringLiteral(" "),
        QString(),
    };
    const QFont fonts[] = {DialogUnits::dialogFont(), QApplication::font()};
    for (const QFont &font : fonts) {
        const int lineHeight = QFontMetrics(font).height();
        for (int height : {lineHeight, lineHeight - 3, lineHeight + 4}) {
            for (int width : {1, 40, 150, 253, 400}) {
                const QSize box(width, height);
                for (const QString &text : texts) {
                    SCOPED_TRACE(QStringLiteral("%1 x %2, %3: %4")
                                     .arg(width)
                                     .arg(height)
                                     .arg(font.family(), text)
                                     .toStdString());
                    const QImage expected =
                        drawn(font, box, [&](QPainter &p, const QRect &r) { p.drawText(r, kFlags, text); });
                    const QImage actual = drawn(font, box, [&](QPainter &p, const QRect &r) {
                        RowText(text, p.font(), p.layoutDirection(), box).draw(p, r);
                    });
                    EXPECT_EQ(actual, expected);
                }
            }
        }
    }
}

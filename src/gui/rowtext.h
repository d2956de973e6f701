#pragma once

#include <QGlyphRun>
#include <QList>
#include <QRect>
#include <QString>

class QFont;
class QPainter;

// One line of text laid out once and drawn as often as needed, pixel for
// pixel as QPainter::drawText(box, Qt::AlignLeft | Qt::AlignVCenter |
// Qt::TextSingleLine, text) draws it in a box of the given size, but without
// shaping it again at every paint and without the glyphs that lie so far
// beyond the box's right edge that none of their pixels can show. A list
// whose items are longer than its width repaints at a fraction of the cost.
class RowText
{
public:
    RowText() = default;
    RowText(const QString &text, const QFont &font, Qt::LayoutDirection direction, QSize box);

    // Draws the text in `box`, a rectangle of the size given above whose
    // right edge is the right edge of what the painter may paint.
    void draw(QPainter &painter, const QRect &box) const;

private:
    QList<QGlyphRun> m_runs;
    qreal m_top = 0;      // of the line, below the box's top
    bool m_clip = false;  // the text overflows the box: drawn clipped to it
};

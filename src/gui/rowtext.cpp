#include "rowtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace {

// As wide as any line can be: a single line never wraps.
constexpr qreal kUnboundedWidth = 0x01000000;

// What a single line shows of a text: carriage returns, line feeds and tabs
// as spaces.
QString singleLine(QString text)
{
    for (QChar &ch : text) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t'))
            ch = QLatin1Char(' ');
    }
    return text;
}

}  // namespace

RowText::RowText(const QString &text, const QFont &font, Qt::LayoutDirection direction, QSize box)
{
    const QString shown = singleLine(text);
    if (shown.isEmpty())
        return;
    QTextLayout layout(shown, font);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnboundedWidth);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();

    // Centred in the box's height, and clipped to the box when it overflows.
    const qreal height = line.ascent() + line.descent();
    m_top = (box.height() - height) / 2;
    m_clip = !QRectF(QPointF(0, 0), QSizeF(box)).contains(QRectF(0, m_top, line.naturalTextWidth(), height));

    // A glyph whose origin lies a line's height beyond the box's right edge
    // leaves no pixel in it: the characters from there on are not drawn.
    const qreal horizon = box.width() + QFontMetricsF(font).height();
    int length = shown.size();
    if (direction == Qt::LeftToRight && line.naturalTextWidth() > horizon)
        length = std::min<int>(shown.size(), line.xToCursor(horizon, QTextLine::CursorOnCharacter) + 1);
    m_runs = layout.glyphRuns(0, length);

    // A clip sends every glyph down the slow way of blending: it is left out
    // when no glyph's picture reaches out of the box but to the right, where
    // the list's own edge cuts it as the box would.
    if (m_clip) {
        QRectF ink;
        for (const QGlyphRun &run : std::as_const(m_runs)) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                ink |= font.boundingRect(glyphs[i]).translated(positions[i]);
        }
        ink.translate(0, m_top);
        m_clip = ink.left() < 0 || ink.top() < 0 || ink.bottom() > box.height();
    }
}

void RowText::draw(QPainter &painter, const QRect &box) const
{
    if (m_runs.isEmpty())
        return;
    if (m_clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    const QPointF origin(box.x(), box.y() + m_top);
    for (const QGlyphRun &run : m_runs)
        painter.drawGlyphRun(origin, run);
    if (m_clip)
        painter.restore();
}

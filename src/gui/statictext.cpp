#include "statictext.h"

#include <QPainter>

StaticText::StaticText(const QString &text, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_text(text), m_alignment(alignment & Qt::AlignHorizontal_Mask)
{
    setFocusPolicy(Qt::NoFocus);
}

void StaticText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QStringList StaticText::lines() const
{
    const QFontMetrics metrics = fontMetrics();
    QStringList lines;
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        // A paragraph that fits is one line; measuring it whole spares
        // measuring every growing run of its words.
        if (metrics.horizontalAdvance(paragraph) <= width()) {
            lines << paragraph;
            continue;
        }
        const QStringList words = paragraph.split(QLatin1Char(' '));
        QString line = words.first();
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString longer = line + QLatin1Char(' ') + words[i];
            if (metrics.horizontalAdvance(longer) <= width()) {
                line = longer;
            } else {
                lines << line;
                line = words[i];
            }
        }
        lines << line;
    }
    return lines;
}

void StaticText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    int y = 0;
    for (const QString &line : lines()) {
        if (y >= height())
            break;
        painter.drawText(QRect(0, y, width(), lineHeight), m_alignment | Qt::AlignTop | Qt::TextSingleLine, line);
        y += lineHeight;
    }
}

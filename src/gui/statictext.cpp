/*
 * Draws a text line by line, wrapping greedily at blanks within the present width. lines() does
 * the wrapping for paintEvent() and isClipped(), and a tooltip shows the whole text only when
 * isClipped() holds. setText() repaints and tells a screen reader the new name, for the text and
 * for its buddy.
 */
#include "statictext.h"

#include "plaintooltip.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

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
    // A screen reader reads the new text; the control it labels is named by
    // it, so that name changed too.
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        if (m_buddy) {
            QAccessibleEvent buddyRenamed(m_buddy.data(), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&buddyRenamed);
        }
    }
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
        // Words are added while the line fits. A single word wider than the box stays a line of
        // its own and is cut when drawn. Doubled blanks give empty words, which keep their blank.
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

bool StaticText::isClipped() const
{
    const QStringList shown = lines();
    // The text is clipped when there are more lines than the height holds, or when a line is wider
    // than the box, as a lone long word can be.
    if (shown.size() * fontMetrics().height() > height())
        return true;
    for (const QString &line : shown) {
        if (fontMetrics().horizontalAdvance(line) > width())
            return true;
    }
    return false;
}

bool StaticText::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    if (isClipped()) {
        showPlainToolTip(static_cast<QHelpEvent *>(event)->globalPos(), m_text, this, rect());
    } else {
        QToolTip::hideText();
        // The event is ignored so that it goes on to the parent, which may show its own tooltip;
        // returning true keeps QWidget from handling it.
        event->ignore();
    }
    return true;
}

void StaticText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The pen follows the enabled state, so a disabled text is drawn in the disabled colour.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    int y = 0;
    for (const QString &line : lines()) {
        // Lines below the box are not drawn; the last one drawn may show only in part.
        if (y >= height())
            break;
        painter.drawText(QRect(0, y, width(), lineHeight), m_alignment | Qt::AlignTop | Qt::TextSingleLine, line);
        y += lineHeight;
    }
}

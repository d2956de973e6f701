/*
 * Shows tooltips whose text always reads literally: text Qt would take for markup is first escaped
 * into plain-text HTML, and a widget's tooltip event is answered from callbacks giving text and
 * area under the pointer.
 */
#include "plaintooltip.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

void showPlainToolTip(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &area)
{
    const QString shown = Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
    QToolTip::showText(globalPos, shown, widget, area);
}

void answerCutTextToolTip(QHelpEvent *event, QWidget *widget, const std::function<QString(QPoint)> &textAt,
                          const std::function<QRect(QPoint)> &areaAt)
{
    const QString text = textAt(event->pos());
    // Hiding first removes a tooltip still up from a name shown elsewhere in the widget.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        showPlainToolTip(event->globalPos(), text, widget, areaAt(event->pos()));
    }
}

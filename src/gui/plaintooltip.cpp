#include "plaintooltip.h"

#include <QTextDocument>
#include <QToolTip>

void showPlainToolTip(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &area)
{
    const QString shown = Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
    QToolTip::showText(globalPos, shown, widget, area);
}

#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// Shows a name in a tooltip exactly as it reads: a text that merely looks
// like markup is not rendered as such. The tooltip goes when the pointer
// leaves `area` (in `widget`'s coordinates).
void showPlainToolTip(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &area);

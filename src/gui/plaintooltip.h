#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QHelpEvent;
class QWidget;

// Shows a name in a tooltip exactly as it reads: a text that merely looks
// like markup is not rendered as such. The tooltip goes when the pointer
// leaves `area` (in `widget`'s coordinates).
void showPlainToolTip(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &area);

// Answers a tooltip event of a widget that shows whole the names it cuts:
// `textAt` gives the name under the pointer (empty where nothing is cut, and
// then no tooltip shows), `areaAt` the rectangle it stays up over.
void answerCutTextToolTip(QHelpEvent *event, QWidget *widget, const std::function<QString(QPoint)> &textAt,
                          const std::function<QRect(QPoint)> &areaAt);

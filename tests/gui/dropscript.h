#pragma once

#include <QList>
#include <QUrl>

class QWidget;

// Drags these URLs onto the middle of a window and drops them there, as a
// file manager does, then lets what the drop set off run. Returns whether
// the window took the drag; it is dropped only when taken.
bool dropOnWindow(QWidget *window, const QList<QUrl> &urls);

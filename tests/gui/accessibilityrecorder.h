#pragma once

#include <QString>
#include <QStringList>

class QAccessibleInterface;

// Switches Qt's accessibility on, as a running screen reader does, and
// records the events that the program raises, until it is destroyed.
// Each event reads "<event> <object name>" with "[child]" for an item and,
// after a colon, the name of what the event is about at that moment, e.g.
// "Focus IDC_GOALS[1]: Goal 001".
class AccessibilityRecorder
{
public:
    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder &) = delete;
    AccessibilityRecorder &operator=(const AccessibilityRecorder &) = delete;

    // The events of the kinds a screen reader follows in lists and labels:
    // focus, selection, rebuilt children and changed names.
    QStringList events() const;
    void clear();
};

// The first child of `parent` whose accessible name is `name`, as a screen
// reader finds a menu or an item by what it reads; null when there is none.
QAccessibleInterface *AccessibleChildNamed(QAccessibleInterface *parent, const QString &name);

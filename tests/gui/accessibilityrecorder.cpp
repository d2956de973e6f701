/*
 * Records accessibility events into one file-wide list for as long as a recorder lives. The
 * constructor empties the list, installs record as Qt's update handler and switches the platform's
 * accessibility on. The destructor undoes these steps in reverse order. record keeps only the
 * kinds eventName names, and only events that carry an object, writing each as one line. Because
 * the list is file-wide, two recorders alive at once share it and clear each other's events.
 */
#include "accessibilityrecorder.h"

#include <QAccessible>
#include <QObject>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QStringList g_events;

const char *eventName(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::Focus:
        return "Focus";
    case QAccessible::SelectionAdd:
        return "SelectionAdd";
    case QAccessible::SelectionRemove:
        return "SelectionRemove";
    case QAccessible::Selection:
        return "Selection";
    case QAccessible::ObjectReorder:
        return "ObjectReorder";
    case QAccessible::NameChanged:
        return "NameChanged";
    default:
        return nullptr;
    }
}

void record(QAccessibleEvent *event)
{
    // Events of any other kind get a null name, and events without an object are dropped. Neither
    // kind ever reaches the list.
    const char *name = eventName(event->type());
    if (!name || !event->object())
        return;
    QString line = QString::fromLatin1(name) + QLatin1Char(' ') + event->object()->objectName();
    // Qt gives child() as -1 when the event is about the object itself, so only an item index adds
    // "[n]".
    if (event->child() >= 0)
        line += QStringLiteral("[%1]").arg(event->child());
    if (QAccessibleInterface *about = event->accessibleInterface())
        line += QStringLiteral(": ") + about->text(QAccessible::Name);
    g_events << line;
}

QPlatformAccessibility *platformAccessibility()
{
    return QGuiApplicationPrivate::platformIntegration()->accessibility();
}

}  // namespace

AccessibilityRecorder::AccessibilityRecorder()
{
    g_events.clear();
    QAccessible::installUpdateHandler(record);
    // Qt passes update events to the handler only while accessibility is active, so the handler
    // must be installed first or early events are lost.
    platformAccessibility()->setActive(true);
}

AccessibilityRecorder::~AccessibilityRecorder()
{
    platformAccessibility()->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    g_events.clear();
}

QStringList AccessibilityRecorder::events() const
{
    return g_events;
}

void AccessibilityRecorder::clear()
{
    g_events.clear();
}

QAccessibleInterface *AccessibleChildNamed(QAccessibleInterface *parent, const QString &name)
{
    // A null parent ends the loop at once and yields null. A null child is skipped, and the search
    // goes on.
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

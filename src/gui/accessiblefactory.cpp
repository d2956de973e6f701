/*
 * Supplies Qt with accessibility interfaces for the program's own widget classes, matching each
 * object by its meta-object class name.
 */
#include "accessiblefactory.h"

#include "chainpicture.h"
#include "chainpictureaccessible.h"
#include "formlistaccessible.h"
#include "formlistwidget.h"
#include "statictext.h"
#include "statictextaccessible.h"
#include "whywindow.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Qt asks with each class name in the object's meta-object chain in turn, so a match means the
// object is of that class or derives from it, and the cast holds.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(FormListWidget::staticMetaObject.className()))
        return new FormListAccessible(static_cast<FormListWidget *>(object));
    if (className == QLatin1String(StaticText::staticMetaObject.className()))
        return new StaticTextAccessible(static_cast<StaticText *>(object));
    if (className == QLatin1String(ChainPicture::staticMetaObject.className()))
        return new ChainPictureAccessible(static_cast<ChainPicture *>(object));
    // A window of its own beside the form, not a part of it.
    if (className == QLatin1String(WhyWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<WhyWindow *>(object), QAccessible::Window);
    // A null answer lets Qt try the next class name or its own interfaces.
    return nullptr;
}

}  // namespace

void installAccessibleFactory()
{
    QAccessible::installFactory(createInterface);
}

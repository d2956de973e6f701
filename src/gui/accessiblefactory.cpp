#include "accessiblefactory.h"

#include "formlistaccessible.h"
#include "formlistwidget.h"
#include "statictext.h"
#include "statictextaccessible.h"

#include <QAccessible>

namespace {

QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(FormListWidget::staticMetaObject.className()))
        return new FormListAccessible(static_cast<FormListWidget *>(object));
    if (className == QLatin1String(StaticText::staticMetaObject.className()))
        return new StaticTextAccessible(static_cast<StaticText *>(object));
    return nullptr;
}

}  // namespace

void installAccessibleFactory()
{
    QAccessible::installFactory(createInterface);
}

/*
 * Reports a StaticText to assistive technology: its name is the shown text unless an accessible
 * name is set, and its buddy is listed as the control it labels.
 */
#include "statictextaccessible.h"

#include "statictext.h"

StaticTextAccessible::StaticTextAccessible(StaticText *text) : QAccessibleWidget(text, QAccessible::StaticText)
{
}

StaticText *StaticTextAccessible::staticText() const
{
    return static_cast<StaticText *>(widget());
}

QString StaticTextAccessible::text(QAccessible::Text t) const
{
    // An accessible name set on the widget wins; otherwise the current text is the name, which is
    // why setText() sends NameChanged.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return staticText()->text();
    return QAccessibleWidget::text(t);
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
StaticTextAccessible::relations(QAccessible::Relation match) const
{
    auto related = QAccessibleWidget::relations(match);
    if (match & QAccessible::Labelled) {
        if (QWidget *buddy = staticText()->buddy()) {
            // A buddy without an accessible interface adds no relation.
            if (QAccessibleInterface *named = QAccessible::queryAccessibleInterface(buddy))
                related.append({named, QAccessible::Labelled});
        }
    }
    return related;
}

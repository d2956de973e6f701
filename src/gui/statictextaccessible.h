#pragma once

#include <QAccessibleWidget>

class StaticText;

// A static text as assistive technology meets it: a label whose name is the
// text it shows now, and the label of the control it names.
class StaticTextAccessible : public QAccessibleWidget
{
public:
    explicit StaticTextAccessible(StaticText *text);

    QString text(QAccessible::Text t) const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

private:
    StaticText *staticText() const;
};

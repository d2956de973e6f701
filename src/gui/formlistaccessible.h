#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QStringList>

class FormListWidget;
class StaticText;

// One of the form's lists as assistive technology meets it: a list named by
// the caption above it as that reads now, whose children are its items (see
// FormListItemAccessible). It follows the widget's signals and tells
// assistive technology what changed each time the widget shows a new state of
// its list box, and where the focus is when the keyboard comes to it.
class FormListAccessible : public QAccessibleWidget
{
public:
    explicit FormListAccessible(FormListWidget *list);
    ~FormListAccessible() override;

    // The interface of this widget, built when first asked for.
    static FormListAccessible *of(FormListWidget *list);

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

    // Raises the events for what changed since the last call: items rebuilt,
    // items selected or deselected, the caret moved in the focused list.
    void announceChanges();
    // The keyboard came to the list: the caret item has the focus. Said once
    // the focus event in hand is handled, after Qt has told of the list's
    // own focus, unless the caret has been announced in the meantime.
    void announceFocusSoon();

    // The caption whose text names the list, if any.
    StaticText *caption() const;

private:
    FormListWidget *list() const;
    void raise(QAccessible::Event type, int child);
    // Item interfaces stand for positions; once the items are rebuilt, new
    // ones stand for the new items.
    void forgetItems();

    QList<QMetaObject::Connection> m_followed;
    mutable QHash<int, QAccessible::Id> m_items;
    // What assistive technology was last told.
    bool m_announced = false;
    QStringList m_announcedTexts;
    QList<bool> m_announcedSelection;
    int m_announcedCaret = -1;
    bool m_focusPending = false;
};

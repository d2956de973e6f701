#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class FormListWidget;

// One item of a form list for assistive technology: named by its text as
// shown (without the line feed that ends a name), with the states of its
// place in the list box, and the rectangle in which it is drawn on screen.
class FormListItemAccessible : public QAccessibleInterface
{
public:
    FormListItemAccessible(FormListWidget *list, int position);

    FormListWidget *list() const { return m_list; }
    int position() const { return m_position; }

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<FormListWidget> m_list;
    int m_position;
};

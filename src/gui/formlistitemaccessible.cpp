/*
 * An accessible item holds only its list widget, by QPointer, and a position. Every answer is read
 * afresh from the list box, so the item turns invalid once the widget is gone or its position is
 * past the current count. It has no children. Its parent is the list's interface, and its window
 * is that parent's.
 */
#include "formlistitemaccessible.h"

#include "formlistwidget.h"

#include <QWidget>

FormListItemAccessible::FormListItemAccessible(FormListWidget *list, int position) : m_list(list), m_position(position)
{
}

bool FormListItemAccessible::isValid() const
{
    // A position at or beyond GetCount(), e.g. 5 in a list of five, makes the item invalid.
    return m_list && m_position >= 0 && m_position < m_list->listBox().GetCount();
}

// An item is no object of its own: the list widget stands for all of them.
QObject *FormListItemAccessible::object() const
{
    return nullptr;
}

QWindow *FormListItemAccessible::window() const
{
    QAccessibleInterface *list = parent();
    // With no object of its own, the item takes its window from the list's interface, or none once
    // the widget is gone.
    return list ? list->window() : nullptr;
}

QAccessibleInterface *FormListItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface *FormListItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_list.data());
}

QAccessibleInterface *FormListItemAccessible::child(int) const
{
    return nullptr;
}

int FormListItemAccessible::childCount() const
{
    return 0;
}

int FormListItemAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QString FormListItemAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return QString();
    return WithoutLineEnd(m_list->listBox().GetText(m_position));
}

void FormListItemAccessible::setText(QAccessible::Text, const QString &)
{
}

QRect FormListItemAccessible::rect() const
{
    if (!isValid())
        return QRect();
    const QRect drawn = m_list->itemRect(m_position);
    // itemRect is in viewport coordinates; assistive technology is given screen coordinates.
    return QRect(m_list->viewport()->mapToGlobal(drawn.topLeft()), drawn.size());
}

QAccessible::Role FormListItemAccessible::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State FormListItemAccessible::state() const
{
    QAccessible::State state;
    // An item past the list's end reports nothing but invalid.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const ListBox &box = m_list->listBox();
    state.selectable = true;
    state.selected = box.isSelected(m_position);
    state.focusable = true;
    state.focused = m_list->hasFocus() && box.caret() == m_position;
    state.disabled = !m_list->isEnabled();
    // Items of a hidden list are invisible. Items of a shown list that are scrolled out of the
    // viewport are offscreen.
    if (!m_list->isVisible())
        state.invisible = true;
    else if (!m_list->viewport()->rect().intersects(m_list->itemRect(m_position)))
        state.offscreen = true;
    return state;
}

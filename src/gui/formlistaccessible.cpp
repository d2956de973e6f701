/*
 * The accessible interface of one form list. Its name comes from the StaticText whose buddy is the
 * list, unless the widget has a name of its own. Its children are FormListItemAccessible objects
 * built on demand and cached by position. announceChanges compares the list box with what was last
 * announced. New texts rebuild the children and raise a reorder; otherwise only selection and
 * caret changes are raised. Focus on the caret item is announced through a queued call, so it
 * follows Qt's focus event for the list itself.
 */
#include "formlistaccessible.h"

#include "formlistitemaccessible.h"
#include "formlistwidget.h"
#include "statictext.h"

FormListAccessible::FormListAccessible(FormListWidget *list) : QAccessibleWidget(list, QAccessible::List)
{
    // Said only while assistive technology listens, as Qt builds nothing for
    // it otherwise.
    m_followed << QObject::connect(list, &FormListWidget::shownStateChanged, list, [this] {
        if (QAccessible::isActive())
            announceChanges();
    });
    m_followed << QObject::connect(list, &FormListWidget::focusArrived, list, [this] {
        if (QAccessible::isActive())
            announceFocusSoon();
    });
}

FormListAccessible::~FormListAccessible()
{
    // The lambdas capture this, but their context object is the list. They are cut here so none
    // runs on a destroyed interface.
    for (const QMetaObject::Connection &connection : std::as_const(m_followed))
        QObject::disconnect(connection);
    // Deletes the item interfaces registered in child().
    forgetItems();
}

FormListAccessible *FormListAccessible::of(FormListWidget *list)
{
    return dynamic_cast<FormListAccessible *>(QAccessible::queryAccessibleInterface(list));
}

FormListWidget *FormListAccessible::list() const
{
    return static_cast<FormListWidget *>(widget());
}

StaticText *FormListAccessible::caption() const
{
    const QWidget *parent = widget()->parentWidget();
    if (!parent)
        return nullptr;
    // The first sibling StaticText whose buddy is the list names it.
    for (QObject *sibling : parent->children()) {
        auto *text = qobject_cast<StaticText *>(sibling);
        if (text && text->buddy() == widget())
            return text;
    }
    return nullptr;
}

QAccessibleInterface *FormListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // An id of 0, which value() gives for a position not asked for yet, means one is built.
    if (const QAccessible::Id id = m_items.value(index))
        return QAccessible::accessibleInterface(id);
    auto *item = new FormListItemAccessible(list(), index);
    // The registered id is kept so the same interface is returned until forgetItems deletes it.
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int FormListAccessible::childCount() const
{
    return list()->listBox().GetCount();
}

int FormListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *item = dynamic_cast<const FormListItemAccessible *>(child);
    if (!item || item->list() != list() || !item->isValid())
        return -1;
    return item->position();
}

QAccessibleInterface *FormListAccessible::childAt(int x, int y) const
{
    // x and y are screen coordinates. Below the last item itemAt gives -1, which child() turns
    // into null.
    const QPoint inViewport = list()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!list()->viewport()->rect().contains(inViewport))
        return nullptr;
    return child(list()->itemAt(inViewport));
}

QAccessibleInterface *FormListAccessible::focusChild() const
{
    if (!list()->hasFocus())
        return nullptr;
    // A caret of -1, meaning none, gives null through child()'s range check.
    return child(list()->listBox().caret());
}

QString FormListAccessible::text(QAccessible::Text t) const
{
    // An accessible name set on the widget wins over the caption.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        if (const StaticText *label = caption())
            return label->text();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State FormListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Set either way, following the list box's selection mode.
    state.multiSelectable = list()->listBox().selection() == ListBox::Selection::Multiple;
    return state;
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
FormListAccessible::relations(QAccessible::Relation match) const
{
    auto related = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label) {
        if (StaticText *label = caption()) {
            if (QAccessibleInterface *labelInterface = QAccessible::queryAccessibleInterface(label))
                related.append({labelInterface, QAccessible::Label});
        }
    }
    return related;
}

void FormListAccessible::raise(QAccessible::Event type, int child)
{
    // Any focus event raised clears the flag, so a queued announceFocusSoon that has not run yet
    // stays silent.
    if (type == QAccessible::Focus)
        m_focusPending = false;
    QAccessibleEvent event(widget(), type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void FormListAccessible::forgetItems()
{
    for (const QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
    m_items.clear();
}

void FormListAccessible::announceChanges()
{
    const ListBox &box = list()->listBox();
    QStringList texts;
    QList<bool> selection;
    texts.reserve(box.GetCount());
    selection.reserve(box.GetCount());
    for (int i = 0; i < box.GetCount(); ++i) {
        texts << box.GetText(i);
        selection << box.isSelected(i);
    }
    const int caret = box.caret();
    const bool focused = list()->hasFocus() && caret >= 0;

    // When the texts differ, say an item was added, the cached item interfaces stand for the wrong
    // items. All are dropped, one reorder is raised, and the focused caret is announced again.
    if (!m_announced || texts != m_announcedTexts) {
        forgetItems();
        raise(QAccessible::ObjectReorder, -1);
        if (focused)
            raise(QAccessible::Focus, caret);
    } else {
        for (int i = 0; i < selection.size(); ++i) {
            // The texts are equal here, so both selections have the same length and compare index
            // by index.
            if (selection[i] != m_announcedSelection[i])
                raise(selection[i] ? QAccessible::SelectionAdd : QAccessible::SelectionRemove, i);
        }
        if (focused && caret != m_announcedCaret)
            raise(QAccessible::Focus, caret);
    }
    // These are remembered as the base for the next call.
    m_announced = true;
    m_announcedTexts = texts;
    m_announcedSelection = selection;
    m_announcedCaret = caret;
}

void FormListAccessible::announceFocusSoon()
{
    m_focusPending = true;
    FormListWidget *widget = list();
    // The queued call runs after the event in hand. It finds the interface again through the
    // widget instead of keeping this.
    QMetaObject::invokeMethod(
        widget,
        [widget] {
            FormListAccessible *self = of(widget);
            const int caret = widget->listBox().caret();
            if (self->m_focusPending && widget->hasFocus() && caret >= 0)
                self->raise(QAccessible::Focus, caret);
        },
        Qt::QueuedConnection);
}

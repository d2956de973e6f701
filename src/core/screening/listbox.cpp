#include "screening/listbox.h"

#include "model/screeningmodel.h"

#include <algorithm>

ListBox::ListBox(Selection selection, Order order) : m_selection(selection), m_order(order)
{
}

void ListBox::ResetContent()
{
    m_items.clear();
    // A multiple-selection list refilled afterwards reports its first item
    // as the current one, selected or not.
    m_caret = 0;
    m_scrollTarget = -1;
    changed();
}

int ListBox::AddString(const QString &text)
{
    Item item{text};
    auto position = m_items.end();
    if (m_order == Order::Sorted) {
        ListCollation &collation = ListCollation::instance();
        item.key = collation.key(text);
        const auto before = [&collation](ListCollation::Key a, const Item &b) {
            return collation.compare(a, b.key) < 0;
        };
        // After every item that compares equal, so equal texts keep the order
        // in which they were added. Names often come in order already, so
        // the end is tried first.
        if (!m_items.empty() && before(item.key, m_items.back()))
            position = std::upper_bound(m_items.begin(), m_items.end(), item.key, before);
    }
    const auto index = position - m_items.begin();
    m_items.insert(position, std::move(item));
    // The caret keeps its position, so that a list refilled after
    // ResetContent has it on the first item; the view's scroll request
    // follows its item.
    if (m_scrollTarget >= index)
        ++m_scrollTarget;
    changed();
    return static_cast<int>(index);
}

int ListBox::GetCount() const
{
    return static_cast<int>(m_items.size());
}

QString ListBox::GetText(int position) const
{
    if (!contains(position))
        return QString();
    return m_items[static_cast<size_t>(position)].text;
}

int ListBox::GetCurSel() const
{
    if (m_items.empty())
        return LB_ERR;
    if (multiple())
        return m_caret;
    const auto selected = std::find_if(m_items.begin(), m_items.end(), [](const Item &i) { return i.selected; });
    return selected == m_items.end() ? LB_ERR : static_cast<int>(selected - m_items.begin());
}

int ListBox::SetCurSel(int position)
{
    if (multiple() || !contains(position))
        return LB_ERR;
    for (Item &item : m_items)
        item.selected = false;
    m_items[static_cast<size_t>(position)].selected = true;
    m_caret = position;
    m_scrollTarget = position;
    changed();
    return position;
}

int ListBox::SetSel(int position, bool select)
{
    if (!multiple() || !contains(position))
        return LB_ERR;
    m_items[static_cast<size_t>(position)].selected = select;
    m_caret = position;
    m_scrollTarget = position;
    changed();
    return LB_OKAY;
}

int ListBox::SelItemRange(bool select, int first, int last)
{
    if (!multiple())
        return LB_ERR;
    if (m_items.empty())
        return LB_OKAY;
    if (!contains(first))
        return LB_ERR;
    last = std::min(last, GetCount() - 1);
    for (int i = first; i <= last; ++i)
        m_items[static_cast<size_t>(i)].selected = select;
    changed();
    return LB_OKAY;
}

int ListBox::GetSelCount() const
{
    if (!multiple())
        return LB_ERR;
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const Item &i) { return i.selected; }));
}

int ListBox::GetSelItems(int maxItems, int *positions) const
{
    if (!multiple() || (maxItems > 0 && positions == nullptr))
        return LB_ERR;
    int written = 0;
    for (int i = 0; i < GetCount() && written < maxItems; ++i) {
        if (m_items[static_cast<size_t>(i)].selected)
            positions[written++] = i;
    }
    return written;
}

int ListBox::DeleteString(int position)
{
    if (!contains(position))
        return LB_ERR;
    const auto index = static_cast<std::ptrdiff_t>(position);
    m_items.erase(m_items.begin() + index);

    // The caret stays with its item; when its own item goes it lands on the
    // item that moved up into its place, or on the new last item.
    const int count = GetCount();
    if (m_caret > position)
        --m_caret;
    m_caret = std::clamp(m_caret, 0, std::max(count - 1, 0));
    if (m_scrollTarget > position)
        --m_scrollTarget;
    m_scrollTarget = count == 0 ? -1 : std::min(m_scrollTarget, count - 1);
    changed();
    return count;
}

int ListBox::FindString(int startAfter, const QString &text) const
{
    const int count = GetCount();
    if (count == 0)
        return LB_ERR;
    // Like the platform: a start outside the list searches from the top.
    const int start = contains(startAfter) ? startAfter + 1 : 0;
    for (int i = 0; i < count; ++i) {
        const int position = (start + i) % count;
        if (NameFindsItem(text, m_items[static_cast<size_t>(position)].text))
            return position;
    }
    return LB_ERR;
}

bool ListBox::isSelected(int position) const
{
    return contains(position) && m_items[static_cast<size_t>(position)].selected;
}

int ListBox::caret() const
{
    if (m_items.empty())
        return -1;
    if (!multiple()) {
        const int selected = GetCurSel();
        if (selected != LB_ERR)
            return selected;
    }
    return m_caret;
}

bool ListBox::Click(int position)
{
    if (!contains(position))
        return false;
    if (multiple()) {
        bool &selected = m_items[static_cast<size_t>(position)].selected;
        selected = !selected;
        m_caret = position;
        m_scrollTarget = position;
        changed();
    } else {
        SetCurSel(position);
    }
    // Also when a single-selection list's item was already selected.
    return true;
}

bool ListBox::Arrow(int step)
{
    if (m_items.empty())
        return false;
    const int last = GetCount() - 1;
    if (multiple()) {
        const int target = std::clamp(m_caret + step, 0, last);
        if (target == m_caret)
            return false;
        m_caret = target;
        m_scrollTarget = target;
        changed();
        return true;
    }
    const int current = GetCurSel();
    if (current == LB_ERR) {
        // Nothing selected yet: the first key press selects the item that
        // holds the focus, without moving.
        SetCurSel(std::min(m_caret, last));
        return true;
    }
    const int target = std::clamp(current + step, 0, last);
    if (target == current)
        return false;
    SetCurSel(target);
    return true;
}

bool ListBox::Space()
{
    if (!multiple() || m_items.empty())
        return false;
    bool &selected = m_items[static_cast<size_t>(m_caret)].selected;
    selected = !selected;
    m_scrollTarget = m_caret;
    changed();
    return true;
}

bool ListBox::operator==(const ListBox &other) const
{
    const auto sameItem = [](const Item &a, const Item &b) { return a.selected == b.selected && a.text == b.text; };
    return m_selection == other.m_selection && m_order == other.m_order && m_caret == other.m_caret &&
           std::equal(m_items.begin(), m_items.end(), other.m_items.begin(), other.m_items.end(), sameItem);
}

void ListBox::restoreFrom(const ListBox &copy)
{
    const std::uint64_t revision = std::max(m_revision, copy.m_revision);
    *this = copy;
    m_revision = revision;
    changed();
}

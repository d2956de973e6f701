#pragma once

#include "screening/listcollation.h"

#include <QList>
#include <QString>

#include <cstdint>

// A list box as the screening form relies on it: items that are copies of
// catalogue names (line feed included), single or multiple selection, a caret
// and, for sorted lists, alphabetical order with letter case ignored. None of
// the programmatic operations raises a selection-change notification; the
// user actions at the end say whether one is due.
class ListBox
{
public:
    enum class Selection { Single, Multiple };
    enum class Order { Unsorted, Sorted };

    static constexpr int LB_ERR = -1;

    ListBox(Selection selection, Order order);

    Selection selection() const { return m_selection; }

    // --- programmatic operations ---
    // A position outside the list gives LB_ERR and changes nothing, and so
    // does an operation of the other selection kind (SetCurSel on a multiple-
    // selection list, SetSel, SelItemRange, GetSelCount and GetSelItems on a
    // single-selection one). Every other result is LB_OKAY unless noted.
    static constexpr int LB_OKAY = 0;

    void ResetContent();
    int AddString(const QString &text);  // position of the new item
    int GetCount() const;
    QString GetText(int position) const;  // empty outside the list
    int GetCurSel() const;
    int SetCurSel(int position);            // single selection
    int SetSel(int position, bool select);  // multiple selection
    int SelItemRange(bool select, int first, int last);
    int GetSelCount() const;
    int GetSelItems(int maxItems, int *positions) const;  // how many written
    int DeleteString(int position);                       // items left
    // The search stops at the first item the text finds (NameFindsItem).
    int FindString(int startAfter, const QString &text) const;

    // --- state for a view ---
    bool isSelected(int position) const;
    // The item with the focus: -1 when the list is empty; in a single-
    // selection list the selected item when there is one.
    int caret() const;
    // Position that the last operation asked to scroll into view, or -1.
    int scrollTarget() const { return m_scrollTarget; }
    // Grows with every change of items, selection or caret.
    std::uint64_t revision() const { return m_revision; }

    // --- the whole state, for taking a step back ---
    // Same items, selection and caret, whatever the revisions.
    bool operator==(const ListBox &other) const;
    bool operator!=(const ListBox &other) const { return !(*this == other); }
    // Takes over the items, selection, caret and scroll request of a copy
    // made earlier, as one change: the revision grows past both.
    void restoreFrom(const ListBox &copy);

    // --- the user's actions; each returns whether a notification is due ---
    // None acts on an empty list or outside it.
    // Multiple selection: toggles the item and puts the caret on it.
    // Single selection: selects the item, also when it was selected already.
    bool Click(int position);
    // -1 up, +1 down, never past either end. Multiple selection: moves the
    // caret only. Single selection: moves the selection; with nothing
    // selected, selects the focused item where it is.
    bool Arrow(int step);
    // Multiple selection: toggles the item under the caret. Single: nothing.
    bool Space();

private:
    struct Item {
        QString text;
        ListCollation::Key key = -1;  // sorted lists only
        bool selected = false;
    };
    // Lets Qt learn that items may be moved by memmove.
    friend class QTypeInfo<Item>;

    bool multiple() const { return m_selection == Selection::Multiple; }
    bool contains(int position) const { return position >= 0 && position < GetCount(); }
    void changed() { ++m_revision; }

    Selection m_selection;
    Order m_order;
    // QList moves its relocatable items with one memmove when one is
    // inserted, which keeps filling a long sorted list cheap.
    QList<Item> m_items;
    int m_caret = 0;
    int m_scrollTarget = -1;
    std::uint64_t m_revision = 0;
};

// An item holds nothing that points at itself, so moving its bytes moves it.
Q_DECLARE_TYPEINFO(ListBox::Item, Q_RELOCATABLE_TYPE);

#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The order of the sorted lists: alphabetical under the user's locale, letter
// case ignored. A collation key is made once per distinct text and kept for
// the whole run (the texts are the catalogue names), so placing an item costs
// a few cheap key comparisons instead of full collations.
class ListCollation
{
public:
    // Handle of a text's key; valid with the collation that made it.
    using Key = int;

    // The collation of the locale in force when it is first used.
    static ListCollation &instance();

    explicit ListCollation(const QLocale &locale);

    Key key(const QString &text);
    // Negative, 0 or positive as the first text sorts before, with or after
    // the second.
    int compare(Key a, Key b) const;

private:
    struct Entry {
        std::optional<QCollatorSortKey> collated;
        QString folded;  // where the collator's keys would keep letter case
    };

    QCollator m_collator;
    // Qt's collator keys ignore the case setting in the C locale (and on
    // builds without ICU), although its comparison honours it; there a key
    // is the case-folded text, which compares as that comparison does.
    bool m_keysIgnoreCase = false;
    std::vector<Entry> m_entries;
    QHash<QString, Key> m_keys;
};

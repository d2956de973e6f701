#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QString>

#include <optional>

// The order of the sorted lists: alphabetical under the user's locale, letter
// case ignored. Keys are made once per text and kept, so placing an item
// costs a few cheap key comparisons instead of full collations.
class ListCollation
{
public:
    // Collation key of one text; compares like the collator compares texts.
    class Key
    {
    public:
        int compare(const Key &other) const;

    private:
        friend class ListCollation;
        std::optional<QCollatorSortKey> m_collated;
        QString m_folded;  // used where the collator's keys would keep letter case
    };

    // The collation of the locale in force when it is first used.
    static ListCollation &instance();

    explicit ListCollation(const QLocale &locale);

    Key key(const QString &text);
    int compare(const QString &a, const QString &b);

private:
    Key makeKey(const QString &text) const;

    QCollator m_collator;
    // Qt's collator keys ignore the case setting in the C locale (and on
    // builds without ICU), although its comparison honours it; there keys are
    // case-folded texts instead.
    bool m_keysIgnoreCase = false;
    QHash<QString, Key> m_keys;
};

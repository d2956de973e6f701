#pragma once

#include <QString>

#include <memory>

class QLocale;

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
    ~ListCollation();

    Key key(const QString &text);
    // Negative, 0 or positive as the first text sorts before, with or after
    // the second.
    int compare(Key a, Key b) const;

private:
    // The collator and the keys made, out of the way of the many files that
    // only place items by their keys.
    struct Keys;
    std::unique_ptr<Keys> m_keys;
};

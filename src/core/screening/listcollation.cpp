#include "screening/listcollation.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>

#include <optional>
#include <vector>

struct ListCollation::Keys {
    struct Entry {
        std::optional<QCollatorSortKey> collated;
        QString folded;  // where the collator's keys would keep letter case
    };

    explicit Keys(const QLocale &locale) : collator(locale) {}

    QCollator collator;
    // Qt's collator keys ignore the case setting in the C locale (and on
    // builds without ICU), although its comparison honours it; there a key
    // is the case-folded text, which compares as that comparison does.
    bool keysIgnoreCase = false;
    std::vector<Entry> entries;
    QHash<QString, Key> keys;
};

ListCollation &ListCollation::instance()
{
    static ListCollation collation{QLocale()};
    return collation;
}

ListCollation::ListCollation(const QLocale &locale) : m_keys(std::make_unique<Keys>(locale))
{
    QCollator &collator = m_keys->collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto k = [&collator](const char *text) { return collator.sortKey(QString::fromLatin1(text)); };
    m_keys->keysIgnoreCase = k("a").compare(k("B")) < 0 && k("A").compare(k("b")) < 0 && k("b").compare(k("A")) > 0 &&
                             k("a").compare(k("A")) == 0;
}

ListCollation::~ListCollation() = default;

ListCollation::Key ListCollation::key(const QString &text)
{
    auto found = m_keys->keys.constFind(text);
    if (found != m_keys->keys.constEnd())
        return *found;
    Keys::Entry entry;
    if (m_keys->keysIgnoreCase)
        entry.collated = m_keys->collator.sortKey(text);
    else
        entry.folded = text.toCaseFolded();
    const Key made = static_cast<Key>(m_keys->entries.size());
    m_keys->entries.push_back(std::move(entry));
    m_keys->keys.insert(text, made);
    return made;
}

int ListCollation::compare(Key a, Key b) const
{
    if (a == b)
        return 0;
    const Keys::Entry &first = m_keys->entries[static_cast<size_t>(a)];
    const Keys::Entry &second = m_keys->entries[static_cast<size_t>(b)];
    if (first.collated && second.collated)
        return first.collated->compare(*second.collated);
    return first.folded.compare(second.folded);
}

#include "screening/listcollation.h"

ListCollation &ListCollation::instance()
{
    static ListCollation collation{QLocale()};
    return collation;
}

ListCollation::ListCollation(const QLocale &locale) : m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto k = [this](const char *text) { return m_collator.sortKey(QString::fromLatin1(text)); };
    m_keysIgnoreCase = k("a").compare(k("B")) < 0 && k("A").compare(k("b")) < 0 && k("b").compare(k("A")) > 0 &&
                       k("a").compare(k("A")) == 0;
}

ListCollation::Key ListCollation::key(const QString &text)
{
    auto found = m_keys.constFind(text);
    if (found != m_keys.constEnd())
        return *found;
    Entry entry;
    if (m_keysIgnoreCase)
        entry.collated = m_collator.sortKey(text);
    else
        entry.folded = text.toCaseFolded();
    const Key made = static_cast<Key>(m_entries.size());
    m_entries.push_back(std::move(entry));
    m_keys.insert(text, made);
    return made;
}

int ListCollation::compare(Key a, Key b) const
{
    if (a == b)
        return 0;
    const Entry &first = m_entries[static_cast<size_t>(a)];
    const Entry &second = m_entries[static_cast<size_t>(b)];
    if (first.collated && second.collated)
        return first.collated->compare(*second.collated);
    return first.folded.compare(second.folded);
}

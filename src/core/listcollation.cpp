#include "listcollation.h"

namespace {

// Catalogue names are a few hundred texts; the bound only guards against a
// caller that feeds endless distinct texts.
constexpr int kMaxCachedKeys = 4096;

}  // namespace

int ListCollation::Key::compare(const Key &other) const
{
    if (m_collated && other.m_collated)
        return m_collated->compare(*other.m_collated);
    return m_folded.compare(other.m_folded);
}

ListCollation &ListCollation::instance()
{
    // Built on the first call, with the locale in force then; later locale changes don't reach it.
    static ListCollation collation{QLocale()};
    return collation;
}

ListCollation::ListCollation(const QLocale &locale)
    : m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto k = [this](const char *text) { return m_collator.sortKey(QString::fromLatin1(text)); };
    // Probes the collator's keys with sample letters: case-blind keys put a before B and A before
    // b, and make a equal to A.
    m_keysIgnoreCase = k("a").compare(k("B")) < 0 && k("A").compare(k("b")) < 0 && k("b").compare(k("A")) > 0
                       && k("a").compare(k("A")) == 0;
}

ListCollation::Key ListCollation::makeKey(const QString &text) const
{
    Key key;
    if (m_keysIgnoreCase)
        key.m_collated = m_collator.sortKey(text);
    else
        key.m_folded = text.toCaseFolded();
    return key;
}

// Looks a text up in the cache, or makes its key and stores it, so repeated texts skip collation.
ListCollation::Key ListCollation::key(const QString &text)
{
    auto found = m_keys.constFind(text);
    if (found != m_keys.constEnd())
        return *found;
    // At the bound the whole cache is dropped; keys are returned by value, so earlier ones stay
    // usable.
    if (m_keys.size() >= kMaxCachedKeys)
        m_keys.clear();
    Key made = makeKey(text);
    m_keys.insert(text, made);
    return made;
}

int ListCollation::compare(const QString &a, const QString &b)
{
    return key(a).compare(key(b));
}

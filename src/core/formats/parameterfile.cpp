/*
 * Reads the seven name catalogues from the parameter file and writes that file. ParameterReader
 * starts from the model's names and reads the file section by section through a TextLineReader.
 * Each header's leading number, parsed by ParseSectionCount, says how many name lines follow.
 * LoadParameters commits the names to the model only when no read failed. ParameterFileText writes
 * the same layout, with section titles built from the caption groups.
 */
#include "formats/parameterfile.h"

#include "formats/textlinereader.h"
#include "messages.h"
#include "model/captiongroups.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// A section header's title after the count: the catalogue and, when it has
// caption groups, their index ranges, which the program fixes.
QByteArray sectionTitle(Catalogue c)
{
    QByteArray title = catalogueKey(c);
    const std::vector<CaptionGroups::Range> groups = CaptionGroups::of(c);
    for (const CaptionGroups::Range &g : groups) {
        // The first group is told by its address. Groups {0, 8, T1} and {9, 9, T2} give "key (0-8
        // T1, 9 T2)": a one-index group shows its index once.
        title += &g == &groups.front() ? " (" : ", ";
        title += QByteArray::number(g.first);
        if (g.last != g.first)
            title += '-' + QByteArray::number(g.last);
        title += QByteArray(" ") + g.group->topic;
    }
    return groups.empty() ? title : title + ')';
}

constexpr char kFreeLine[] = "-- one free line; the next line starts with the number of names that follow --";

bool isCSpace(QChar c)
{
    const char16_t u = c.unicode();
    // These are the characters isspace accepts in the C locale, compared as UTF-16 units, so no
    // other character is skipped.
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

// The file's sections read so far; committed to the model only when the whole
// read succeeded.
class ParameterReader
{
public:
    ParameterReader(TextLineReader &reader, const ScreeningModel &model) : m_reader(reader)
    {
        // Sections that the file cuts short keep the names the model already had.
        for (Catalogue c : kAllCatalogues)
            m_names[static_cast<size_t>(c)] = model.names(c);
    }

    bool read()
    {
        bool first = true;
        for (Catalogue c : kAllCatalogues) {
            QString line;
            // The line between two sections is read and discarded whatever it holds.
            if (!first && !next(line))
                return false;
            first = false;
            if (!next(line))
                return false;
            // A header that does not begin with a number counts 0, so its section reads no names.
            if (!readSection(c, ParseSectionCount(line)))
                return false;
        }
        return true;
    }

    void commit(ScreeningModel &model) const
    {
        for (Catalogue c : kAllCatalogues) {
            for (int i = 0; i < capacity(c); ++i)
                model.setName(c, i, m_names[static_cast<size_t>(c)][static_cast<size_t>(i)]);
        }
    }

private:
    bool next(QString &line) { return m_reader.readLine(kParameterLineBuffer, line); }

    bool readSection(Catalogue c, int count)
    {
        // Capacity 9 and a count of 12 read 9 names and skip 3. A negative count reads none and
        // skips none.
        const int kept = std::min(count, capacity(c));
        for (int i = 0; i < kept && !m_reader.exhausted(); ++i) {
            QString line;
            if (!next(line))
                return false;
            // Once the file is exhausted, reads return empty lines, and those do not overwrite a
            // name.
            if (!m_reader.exhausted())
                m_names[static_cast<size_t>(c)][static_cast<size_t>(i)] = line;
        }
        // Names beyond the capacity are read and dropped, so that the
        // following sections keep their places.
        return count <= kept || m_reader.skipLines(kParameterLineBuffer, count - kept);
    }

    TextLineReader &m_reader;
    std::array<CatalogueNames, kCatalogueCount> m_names;
};

}  // namespace

int ParseSectionCount(const QString &header)
{
    int pos = 0;
    const int size = static_cast<int>(header.size());
    while (pos < size && isCSpace(header.at(pos)))
        ++pos;
    bool negative = false;
    if (pos < size && (header.at(pos) == QLatin1Char('-') || header.at(pos) == QLatin1Char('+'))) {
        negative = header.at(pos) == QLatin1Char('-');
        ++pos;
    }
    long long value = 0;
    for (; pos < size; ++pos) {
        const char16_t u = header.at(pos).unicode();
        if (u < '0' || u > '9')
            break;
        value = value * 10 + (u - '0');
        // Capping at INT_MAX + 1 keeps long digit runs from overflowing. It also lets
        // "-2147483648" negate to exactly INT_MIN, while "99999999999" clamps to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool LoadParameters(ScreeningModel &model, Desktop &desktop, const QString &path)
{
    TextLineReader reader(path);
    // An open failure and a read error both fall through to the same notice, and neither commits a
    // name.
    if (reader.open()) {
        ParameterReader parameters(reader, model);
        if (parameters.read()) {
            parameters.commit(model);
            return true;
        }
    }
    desktop.ShowNotice(Messages::text(Messages::kParametersNotFound));
    return false;
}

QByteArray ParameterFileText(const ScreeningModel &model)
{
    QByteArray text;
    for (Catalogue c : kAllCatalogues) {
        if (c != kAllCatalogues.front())
            text += QByteArray(kFreeLine) + '\n';
        // The capacity goes out as the count, so ParseSectionCount reads back a count that matches
        // the names written.
        text += QByteArray::number(capacity(c)) + ' ' + sectionTitle(c) + '\n';
        for (int i = 0; i < capacity(c); ++i)
            text += model.bareName(c, i).toLatin1() + '\n';
    }
    return text;
}

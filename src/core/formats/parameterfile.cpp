#include "formats/parameterfile.h"

#include "formats/textlinereader.h"
#include "messages.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Section titles after the count; the ranges are the program's caption
// groups, which are the same for every knowledge base.
constexpr std::array<const char *, kCatalogueCount> kSectionTitles = {
    "Goals",
    "Objectives (0-8 system performance, 9-13 financial, 14-22 analysis)",
    "Strategies (0-2 comprehensive asset management, 3-7 critical functions at regional scale, 8-9 specific assets)",
    "OrgConditions (0-7 contract administration and purchasing, 8-12 personnel, 13-15 equipment, 16 work location, "
    "17-20 time constraints, 21-25 contractor market)",
    "PerfMeasures (0-7 preservation, 8-16 mobility, 17-25 operations and maintenance, 26-27 safety, 28-32 economic, "
    "33-41 environmental, 42 social, 43-44 security, 45-50 delivery)",
    "ContractTerms (0-2 specification, 3-6 pricing, 7-8 award)",
    "SpecificMeasures",
};

constexpr char kFreeLine[] = "-- one free line; the next line starts with the number of names that follow --";

bool isCSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

// The file's sections read so far; committed to the model only when the whole
// read succeeded.
class ParameterReader
{
public:
    ParameterReader(TextLineReader &reader, const ScreeningModel &model) : m_reader(reader)
    {
        for (Catalogue c : kAllCatalogues)
            m_names[static_cast<size_t>(c)] = model.names(c);
    }

    bool read()
    {
        bool first = true;
        for (Catalogue c : kAllCatalogues) {
            QString line;
            if (!first && !next(line))
                return false;
            first = false;
            if (!next(line))
                return false;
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
        const int kept = std::min(count, capacity(c));
        for (int i = 0; i < kept && !m_reader.exhausted(); ++i) {
            QString line;
            if (!next(line))
                return false;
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
    if (reader.open()) {
        ParameterReader parameters(reader, model);
        if (parameters.read()) {
            parameters.commit(model);
            return true;
        }
    }
    desktop.ShowNotice(QString::fromLatin1(Messages::kParametersNotFound));
    return false;
}

QByteArray ParameterFileText(const ScreeningModel &model)
{
    QByteArray text;
    for (Catalogue c : kAllCatalogues) {
        if (c != kAllCatalogues.front())
            text += QByteArray(kFreeLine) + '\n';
        text += QByteArray::number(capacity(c)) + ' ' + kSectionTitles[static_cast<size_t>(c)] + '\n';
        for (int i = 0; i < capacity(c); ++i)
            text += model.bareName(c, i).toLatin1() + '\n';
    }
    return text;
}

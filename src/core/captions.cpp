/*
 * Finds the caption for an item of a catalogue from the item's index, plus a note for some marked
 * items and a bare caption for each catalogue. Each catalogue with captions has a constexpr table
 * of index groups, and some also have a table of single-index marks. tableOf picks the tables for
 * a catalogue. itemCaption tries the marks first and then takes the first group whose bound is
 * above the index. A catalogue without tables gets an empty Table, so its item captions and notes
 * come back as empty strings.
 */
#include "captions.h"

#include <algorithm>
#include <iterator>

namespace Captions {

namespace {

// A group: every index below `below` not taken by an earlier row. The last
// row of each table takes every higher index.
struct Group {
    // Exclusive upper bound. Rows must be in ascending order, because the search takes the first
    // row whose bound is above the index.
    int below;
    const char *caption;
};

// A single index whose caption replaces its group's caption; `note` explains the stars in that
// caption.
struct Mark {
    int index;
    const char *caption;
    const char *note;
};

constexpr Group kObjectiveGroups[] = {
    {9, "Objectives: System Performance"},
    {14, "Objectives: Financial"},
    {kObjectiveCount, "Objectives: Analysis"},
};

// Example: measure index 10 is not below 8 but is below 17, so it gets "Perf. Measures:
// Mobility/Accessibility".
constexpr Group kMeasureGroups[] = {
    {8, "Perf. Measures: Preservation"},
    {17, "Perf. Measures: Mobility/Accessibility"},
    {26, "Perf. Measures: Operations & Maintenance"},
    {28, "Perf. Measures: Safety"},
    {33, "Perf. Measures: Economic Devp."},
    {42, "Perf. Measures: Environmental Impacts"},
    {43, "Perf. Measures: Social Impacts"},
    {45, "Perf. Measures: Security"},
    {kMeasureCount, "Perf. Measures: Project Delivery"},
};

// Marks are checked before groups. Index 4 is below 8 and so falls in the Preservation group, but
// it is captioned "Perf. Measures: *" and carries the first note.
constexpr Mark kMeasureMarks[] = {
    {4, "Perf. Measures: *",
     "* : Preservation; Mobility/Accessibility; Operations and Maintenance; Safety; Delivery"},
    {7, "Perf. Measures: **",
     "** : Preservation; Mobility/Accessibility; Operations and Maintenance; Safety, Eco. Devp.; "
     "Environmental Impacts; Social Impacts; Security"},
};

constexpr Group kConditionGroups[] = {
    {8, "Org. Cond.: In-House Contr. Adm. & Purchasing Proc."},
    {13, "Org. Cond.: In-House Personel"},
    {16, "Org. Cond.: In-House Equipment"},
    {17, "Org. Cond.: Work Location"},
    {21, "Org. Cond.: Time Constraint"},
    {kConditionCount, "Org. Cond.: Contractor"},
};

constexpr Group kStrategyGroups[] = {
    {3, "Strategies: Comprehensive Trans. Asset Magt."},
    {8, "Strategies: Critical Func. - Regional Scale"},
    {kStrategyCount, "Strategies: Specific Assets"},
};

constexpr char kStrategyStarNote[] = "* : Comprehensive Trans. Asset Magt.; Critical Func. - Regional Scale";

// Indexes 0 and 2 share one caption and one note text; index 7 has its own.
constexpr Mark kStrategyMarks[] = {
    {0, "Strategies: *", kStrategyStarNote},
    {2, "Strategies: *", kStrategyStarNote},
    {7, "Strategies: **", "** : Critical Func. - Regional Scale; Specific Assets"},
};

constexpr Group kContractTermGroups[] = {
    {3, "Contr. Terms: Specification"},
    {7, "Contr. Terms: Pricing"},
    {kContractTermCount, "Contr. Terms: Award"},
};

// Views one catalogue's arrays. The default value, with null pointers and zero counts, stands for
// a catalogue without captions.
struct Table {
    const Group *groups = nullptr;
    int groupCount = 0;
    const Mark *marks = nullptr;
    int markCount = 0;
};

// The counts come from the array types, so groupCount and markCount always match the arrays passed
// in.
template <std::size_t G>
constexpr Table table(const Group (&groups)[G])
{
    return {groups, static_cast<int>(G), nullptr, 0};
}

template <std::size_t G, std::size_t M>
constexpr Table table(const Group (&groups)[G], const Mark (&marks)[M])
{
    return {groups, static_cast<int>(G), marks, static_cast<int>(M)};
}

Table tableOf(Catalogue c)
{
    switch (c) {
    case Catalogue::Objectives:
        return table(kObjectiveGroups);
    case Catalogue::PerfMeasures:
        return table(kMeasureGroups, kMeasureMarks);
    case Catalogue::OrgConditions:
        return table(kConditionGroups);
    case Catalogue::Strategies:
        return table(kStrategyGroups, kStrategyMarks);
    case Catalogue::ContractTerms:
        return table(kContractTermGroups);
    default:
        return {};
    }
}

// Scans the marks in order and returns the first one with this index. With no marks, t.marks is
// null and equal to end, so the range is empty and the result is null.
const Mark *markOf(const Table &t, int index)
{
    const Mark *end = t.marks + t.markCount;
    const Mark *found = std::find_if(t.marks, end, [index](const Mark &m) { return m.index == index; });
    return found == end ? nullptr : found;
}

}  // namespace

bool hasGroups(Catalogue c)
{
    return tableOf(c).groupCount > 0;
}

bool hasNote(Catalogue c)
{
    // A fixed list: these are the two catalogues whose tables have marks, and so the only ones
    // that can have a note.
    return c == Catalogue::PerfMeasures || c == Catalogue::Strategies;
}

QString itemCaption(Catalogue c, int index)
{
    const Table t = tableOf(c);
    if (t.groupCount == 0)
        return QString();
    if (const Mark *mark = markOf(t, index))
        return QString::fromLatin1(mark->caption);
    // The loop stops before the last group, which takes every index at or above the previous
    // bound, including indexes past the catalogue's count. A negative index falls in the first
    // group.
    for (int g = 0; g < t.groupCount - 1; ++g) {
        if (index < t.groups[g].below)
            return QString::fromLatin1(t.groups[g].caption);
    }
    return QString::fromLatin1(t.groups[t.groupCount - 1].caption);
}

QString itemNote(Catalogue c, int index)
{
    // Empty for an unmarked index and for any catalogue without marks.
    if (const Mark *mark = markOf(tableOf(c), index))
        return QString::fromLatin1(mark->note);
    return QString();
}

QString bareCaption(Catalogue c)
{
    // ContractTerms has groups but falls to the default here, like the catalogues without groups,
    // and gets an empty string.
    switch (c) {
    case Catalogue::Objectives:
        return QString::fromLatin1(kObjectivesBare);
    case Catalogue::PerfMeasures:
        return QString::fromLatin1(kMeasuresBare);
    case Catalogue::OrgConditions:
        return QString::fromLatin1(kConditionsBare);
    case Catalogue::Strategies:
        return QString::fromLatin1(kStrategiesBare);
    default:
        return QString();
    }
}

}  // namespace Captions

#include "screening/captions.h"

#include <algorithm>
#include <iterator>

namespace Captions {

namespace {

// A group: every index below `below` not taken by an earlier row. The last
// row of each table takes every higher index.
struct Group {
    int below;
    const char *caption;
};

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

constexpr Mark kMeasureMarks[] = {
    {4, "Perf. Measures: *", "* : Preservation; Mobility/Accessibility; Operations and Maintenance; Safety; Delivery"},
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

// The caption tables of one catalogue: its groups, its marks and its
// caption without a group.
struct Table {
    Catalogue catalogue;
    const Group *groups;
    int groupCount;
    const Mark *marks;
    int markCount;
    const char *bare;  // none for contract terms
};

template <std::size_t G>
constexpr Table table(Catalogue c, const Group (&groups)[G], const char *bare)
{
    return {c, groups, static_cast<int>(G), nullptr, 0, bare};
}

template <std::size_t G, std::size_t M>
constexpr Table table(Catalogue c, const Group (&groups)[G], const Mark (&marks)[M], const char *bare)
{
    return {c, groups, static_cast<int>(G), marks, static_cast<int>(M), bare};
}

// The five catalogues with caption groups; goals and specific measures have
// none.
constexpr Table kTables[] = {
    table(Catalogue::Objectives, kObjectiveGroups, "Objectives:"),
    table(Catalogue::PerfMeasures, kMeasureGroups, kMeasureMarks, "Perf. Measures:"),
    table(Catalogue::OrgConditions, kConditionGroups, "Org. Cond.:"),
    table(Catalogue::Strategies, kStrategyGroups, kStrategyMarks, "Strategies:"),
    table(Catalogue::ContractTerms, kContractTermGroups, nullptr),
};

const Table *tableOf(Catalogue c)
{
    const auto found =
        std::find_if(std::begin(kTables), std::end(kTables), [c](const Table &t) { return t.catalogue == c; });
    return found == std::end(kTables) ? nullptr : found;
}

const Mark *markOf(const Table &t, int index)
{
    const Mark *end = t.marks + t.markCount;
    const Mark *found = std::find_if(t.marks, end, [index](const Mark &m) { return m.index == index; });
    return found == end ? nullptr : found;
}

}  // namespace

QString itemCaption(Catalogue c, int index)
{
    const Table *t = tableOf(c);
    if (!t)
        return QString();
    if (const Mark *mark = markOf(*t, index))
        return QString::fromLatin1(mark->caption);
    for (int g = 0; g < t->groupCount - 1; ++g) {
        if (index < t->groups[g].below)
            return QString::fromLatin1(t->groups[g].caption);
    }
    return QString::fromLatin1(t->groups[t->groupCount - 1].caption);
}

QString itemNote(Catalogue c, int index)
{
    const Table *t = tableOf(c);
    if (const Mark *mark = t ? markOf(*t, index) : nullptr)
        return QString::fromLatin1(mark->note);
    return QString();
}

QString bareCaption(Catalogue c)
{
    const Table *t = tableOf(c);
    return t && t->bare ? QString::fromLatin1(t->bare) : QString();
}

}  // namespace Captions

/*
 * Holds the fixed tables of caption groups and item marks and answers lookups over them. A group
 * records only where its run starts. of() derives each run's end from the next group's start or
 * from the catalogue's capacity, and groupOf() picks the last group starting at or below an index.
 * Both rely on the order that wellOrdered checks at compile time, while markOf() and marks() only
 * search or copy the mark table.
 */
#include "model/captiongroups.h"

#include <algorithm>
#include <iterator>

namespace {

// clang-format off
// One row to a line: scripts/make_knowledge_base.py reads these two tables.
constexpr CaptionGroup kGroups[] = {
    {Catalogue::Objectives, 0, "system performance", "Objectives: System Performance"},
    {Catalogue::Objectives, 9, "financial", "Objectives: Financial"},
    {Catalogue::Objectives, 14, "analysis", "Objectives: Analysis"},
    {Catalogue::Strategies, 0, "comprehensive asset management", "Strategies: Comprehensive Trans. Asset Magt."},
    {Catalogue::Strategies, 3, "critical functions at regional scale", "Strategies: Critical Func. - Regional Scale"},
    {Catalogue::Strategies, 8, "specific assets", "Strategies: Specific Assets"},
    {Catalogue::OrgConditions, 0, "contract administration and purchasing", "Org. Cond.: In-House Contr. Adm. & Purchasing Proc."},
    {Catalogue::OrgConditions, 8, "personnel", "Org. Cond.: In-House Personel"},
    {Catalogue::OrgConditions, 13, "equipment", "Org. Cond.: In-House Equipment"},
    {Catalogue::OrgConditions, 16, "work location", "Org. Cond.: Work Location"},
    {Catalogue::OrgConditions, 17, "time constraints", "Org. Cond.: Time Constraint"},
    {Catalogue::OrgConditions, 21, "contractor market", "Org. Cond.: Contractor"},
    {Catalogue::PerfMeasures, 0, "preservation", "Perf. Measures: Preservation"},
    {Catalogue::PerfMeasures, 8, "mobility", "Perf. Measures: Mobility/Accessibility"},
    {Catalogue::PerfMeasures, 17, "operations and maintenance", "Perf. Measures: Operations & Maintenance"},
    {Catalogue::PerfMeasures, 26, "safety", "Perf. Measures: Safety"},
    {Catalogue::PerfMeasures, 28, "economic", "Perf. Measures: Economic Devp."},
    {Catalogue::PerfMeasures, 33, "environmental", "Perf. Measures: Environmental Impacts"},
    {Catalogue::PerfMeasures, 42, "social", "Perf. Measures: Social Impacts"},
    {Catalogue::PerfMeasures, 43, "security", "Perf. Measures: Security"},
    {Catalogue::PerfMeasures, 45, "delivery", "Perf. Measures: Project Delivery"},
    {Catalogue::ContractTerms, 0, "specification", "Contr. Terms: Specification"},
    {Catalogue::ContractTerms, 3, "pricing", "Contr. Terms: Pricing"},
    {Catalogue::ContractTerms, 7, "award", "Contr. Terms: Award"},
};

// Unlike kGroups, nothing checks this table's order. marks() returns it row by row as listed, and
// markOf() takes the first row matching both catalogue and index.
constexpr CaptionMark kMarks[] = {
    {Catalogue::Strategies, 0, "Strategies: *", "* : Comprehensive Trans. Asset Magt.; Critical Func. - Regional Scale"},
    {Catalogue::Strategies, 2, "Strategies: *", "* : Comprehensive Trans. Asset Magt.; Critical Func. - Regional Scale"},
    {Catalogue::Strategies, 7, "Strategies: **", "** : Critical Func. - Regional Scale; Specific Assets"},
    {Catalogue::PerfMeasures, 4, "Perf. Measures: *", "* : Preservation; Mobility/Accessibility; Operations and Maintenance; Safety; Delivery"},
    {Catalogue::PerfMeasures, 7, "Perf. Measures: **", "** : Preservation; Mobility/Accessibility; Operations and Maintenance; Safety, Eco. Devp.; Environmental Impacts; Social Impacts; Security"},
};
// clang-format on

// Each catalogue's groups stand together, in index order from 0, and the
// catalogues in the order of the parameter file.
constexpr bool wellOrdered()
{
    for (std::size_t i = 0; i < std::size(kGroups); ++i) {
        const CaptionGroup &g = kGroups[i];
        // A group opens its catalogue's run when it is the first row or follows a row of another
        // catalogue.
        const bool opens = i == 0 || kGroups[i - 1].catalogue != g.catalogue;
        // An opening group must start at 0, and any later one must start above its predecessor and
        // below the capacity; for example, PerfMeasures 45 passes against capacity 51.
        if (opens ? g.first != 0 : (g.first <= kGroups[i - 1].first || g.first >= capacity(g.catalogue)))
            return false;
        // Runs must come in rising enum order, so a catalogue cannot appear in two separate runs;
        // catalogues without groups are simply absent.
        if (opens && i > 0 && static_cast<int>(g.catalogue) <= static_cast<int>(kGroups[i - 1].catalogue))
            return false;
    }
    return true;
}
static_assert(wellOrdered(), "groups catalogue by catalogue, each from index 0 upwards");

}  // namespace

namespace CaptionGroups {

std::vector<Range> of(Catalogue c)
{
    std::vector<Range> ranges;
    for (const CaptionGroup &g : kGroups) {
        if (g.catalogue != c)
            continue;
        if (!ranges.empty())
            ranges.back().last = g.first - 1;
        // Each new group first closes the previous range one below its own start, then opens a
        // range running to the end. For Objectives (capacity 23), starts 0, 9 and 14 give 0 to 8,
        // 9 to 13 and 14 to 22. A catalogue with no rows gives an empty vector.
        ranges.push_back({g.first, capacity(c) - 1, &g});
    }
    return ranges;
}

const CaptionGroup *groupOf(Catalogue c, int index)
{
    const CaptionGroup *found = nullptr;
    // The catalogue's first group is taken whatever its start, then each later one while its start
    // is at most index. For Strategies, index 5 keeps the group at 3 and stops at 8, while index
    // 99 ends on the group at 8.
    for (const CaptionGroup &g : kGroups) {
        if (g.catalogue != c)
            continue;
        // The catalogue's groups come in index order from its first.
        if (found && g.first > index)
            break;
        found = &g;
    }
    return found;
}

const CaptionMark *markOf(Catalogue c, int index)
{
    const auto found = std::find_if(std::begin(kMarks), std::end(kMarks),
                                    [&](const CaptionMark &m) { return m.catalogue == c && m.index == index; });
    // find_if over the array yields a pointer into kMarks, so a match is returned directly and
    // only the end pointer becomes null.
    return found == std::end(kMarks) ? nullptr : found;
}

std::vector<CaptionMark> marks()
{
    // Copies the rows; their strings still point at the same static literals.
    return {std::begin(kMarks), std::end(kMarks)};
}

}  // namespace CaptionGroups

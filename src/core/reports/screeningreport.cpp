#include "reports/screeningreport.h"

#include "io/durablefile.h"
#include "reports/latintextwriter.h"
#include "reports/reportlines.h"
#include "screening/screening.h"

#include <QCoreApplication>

#include <vector>

namespace {

using Indices = std::vector<int>;

// Indices of a catalogue, ascending, for which the predicate holds.
template <typename Predicate>
Indices itemsWhere(Catalogue c, Predicate holds)
{
    Indices items;
    for (int i = 0; i < capacity(c); ++i) {
        if (holds(i))
            items.push_back(i);
    }
    return items;
}

// The items of another catalogue linked to an item: the lines Level 2 writes
// under it.
struct Details {
    Catalogue catalogue;
    const RelationMatrix *matrix;
    bool itemIsRow;  // whether the listed item is the matrix's row or its column
};

ScreeningReport::Section section(Catalogue catalogue, const Indices &items, const Details *details = nullptr)
{
    ScreeningReport::Section section{catalogue, details ? details->catalogue : catalogue, {}};
    for (int item : items) {
        ScreeningReport::Entry entry{item, {}};
        if (details)
            entry.linked =
                details->itemIsRow ? details->matrix->linkedColumns(item) : details->matrix->linkedRows(item);
        section.entries.push_back(std::move(entry));
    }
    return section;
}

class ReportWriter
{
public:
    ReportWriter(const ScreeningModel &model, bool detailed) : m_model(model), m_detailed(detailed) {}

    void line(const char *text) { m_out.write(text); }

    void section(const char *heading, const char *label, const ScreeningReport::Section &section,
                 const char *detailLabel = nullptr)
    {
        line(heading);
        for (const ScreeningReport::Entry &entry : section.entries) {
            named(label, section.catalogue, entry.item);
            if (m_detailed && detailLabel) {
                for (int other : entry.linked)
                    named(detailLabel, section.linkedCatalogue, other);
            }
        }
        line(ReportLines::kSectionEnd);
    }

    const QByteArray &bytes() const { return m_out.bytes(); }

private:
    void named(const char *label, Catalogue catalogue, int item)
    {
        line(label);
        // The name brings its own line end, when it has one.
        m_out.write(m_model.name(catalogue, item));
    }

    const ScreeningModel &m_model;
    const bool m_detailed;
    LatinTextWriter m_out;
};

}  // namespace

FileDialogSpec ScreeningReport::dialogSpec()
{
    return {QCoreApplication::translate("ScreeningReport", "Path Files (*.txt)"), QStringLiteral("txt"),
            QStringLiteral("*.txt")};
}

ScreeningReport::Sections ScreeningReport::sections(const ScreeningModel &model, const MatrixSet &matrices)
{
    const RelationMatrix &goalObjective = matrices[Matrix::GoalObjective];
    const RelationMatrix &measureObjective = matrices[Matrix::MeasureObjective];
    const RelationMatrix &measureSpecific = matrices[Matrix::MeasureSpecific];
    const RelationMatrix &strategyCondition = matrices[Matrix::StrategyCondition];
    const RelationMatrix &strategyContractTerm = matrices[Matrix::StrategyContractTerm];

    // The goals and objectives are those the form lists. The other sections
    // are the report's own, defined on the matrices as they stand: measures
    // linked by index to a listed objective (the form finds objectives by
    // name), the specific measures of all of them (the form shows one
    // measure's), and the strategies and conditions that keep a
    // StrategyCondition link (after a refresh, the strategies whose names the
    // strategies list bears). The report neither refreshes nor reads
    // StrategyObjective.
    const Screening screening(model, matrices);
    const Indices &goals = screening.items(FormList::Goals);
    const Indices &objectives = screening.items(FormList::Objectives);
    const Indices measures =
        itemsWhere(Catalogue::PerfMeasures, [&](int m) { return measureObjective.linksAnyOf(m, objectives); });
    const Indices specifics =
        itemsWhere(Catalogue::SpecificMeasures, [&](int s) { return measureSpecific.anyOfLinks(measures, s); });
    const Indices conditions =
        itemsWhere(Catalogue::OrgConditions, [&](int c) { return strategyCondition.columnHasLink(c); });
    const Indices strategies =
        itemsWhere(Catalogue::Strategies, [&](int s) { return strategyCondition.rowHasLink(s); });
    const Indices contractTerms =
        itemsWhere(Catalogue::ContractTerms, [&](int t) { return strategyContractTerm.anyOfLinks(strategies, t); });

    const Details goalDetails{Catalogue::Objectives, &goalObjective, true};
    const Details objectiveDetails{Catalogue::PerfMeasures, &measureObjective, false};
    const Details measureDetails{Catalogue::SpecificMeasures, &measureSpecific, true};
    const Details conditionDetails{Catalogue::Strategies, &strategyCondition, false};
    const Details strategyDetails{Catalogue::ContractTerms, &strategyContractTerm, true};
    return Sections{
        section(Catalogue::Goals, goals, &goalDetails),
        section(Catalogue::Objectives, objectives, &objectiveDetails),
        section(Catalogue::PerfMeasures, measures, &measureDetails),
        section(Catalogue::SpecificMeasures, specifics),
        section(Catalogue::OrgConditions, conditions, &conditionDetails),
        section(Catalogue::Strategies, strategies, &strategyDetails),
        section(Catalogue::ContractTerms, contractTerms),
    };
}

QByteArray ScreeningReport::build(const ScreeningModel &model, bool detailed)
{
    namespace L = ReportLines;
    const Sections s = sections(model, model.workingMatrices());
    ReportWriter report(model, detailed);
    report.line(detailed ? L::kTitleLevel2 : L::kTitleLevel1);
    report.line(L::kRule);
    report.line(L::kInputsHeading);
    report.section(L::kGoalsHeading, L::kGoal, s.goals, L::kGoalObjective);
    report.section(L::kObjectivesHeading, L::kObjective, s.objectives, L::kObjectiveMeasure);
    report.section(L::kMeasuresHeading, L::kMeasure, s.measures, L::kMeasureSpecific);
    report.section(L::kSpecificsHeading, L::kSpecific, s.specifics);
    report.section(L::kConditionsHeading, L::kCondition, s.conditions, L::kConditionStrategy);
    report.line(L::kOutputHeading);
    report.section(L::kStrategiesHeading, L::kStrategy, s.strategies, L::kStrategyContractTerm);
    if (!detailed)
        report.section(L::kContractTermsHeading, L::kContractTerm, s.contractTerms);
    report.line(L::kEnd);
    return report.bytes();
}

bool ScreeningReport::write(const QString &path, const QByteArray &report)
{
    return WriteFileDurably(path, report);
}

#include "reports/screeningreport.h"

#include "io/durablefile.h"
#include "reports/reportlines.h"
#include "screening/screening.h"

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

bool linksAny(const RelationMatrix &matrix, const Indices &rows, int column)
{
    for (int row : rows) {
        if (matrix.linked(row, column))
            return true;
    }
    return false;
}

// The lines under an item at Level 2: the items of another catalogue linked
// to it.
struct Details {
    const char *label;
    Catalogue catalogue;
    const RelationMatrix *matrix;
    bool itemIsRow;  // whether the listed item is the matrix's row or its column
};

class ReportWriter
{
public:
    ReportWriter(const ScreeningModel &model, bool detailed) : m_model(model), m_detailed(detailed) {}

    void line(const char *text) { m_text += QLatin1String(text); }

    void section(const char *heading, const char *label, Catalogue catalogue, const Indices &items,
                 const Details *details = nullptr)
    {
        line(heading);
        for (int item : items) {
            named(label, catalogue, item);
            if (m_detailed && details)
                detailLines(*details, item);
        }
        line(ReportLines::kSectionEnd);
    }

    QByteArray bytes() const
    {
        // Line ends become CR LF as a text-mode write on the original platform
        // made them; other characters are written as the byte of their code.
        const QByteArray latin1 = m_text.toLatin1();
        QByteArray out;
        out.reserve(latin1.size() + latin1.count('\n'));
        for (char byte : latin1) {
            if (byte == '\n')
                out += '\r';
            out += byte;
        }
        return out;
    }

private:
    void named(const char *label, Catalogue catalogue, int item)
    {
        line(label);
        // The name brings its own line end, when it has one.
        m_text += m_model.name(catalogue, item);
    }

    void detailLines(const Details &details, int item)
    {
        const RelationMatrix &matrix = *details.matrix;
        for (int other = 0; other < capacity(details.catalogue); ++other) {
            const bool linked = details.itemIsRow ? matrix.linked(item, other) : matrix.linked(other, item);
            if (linked)
                named(details.label, details.catalogue, other);
        }
    }

    const ScreeningModel &m_model;
    const bool m_detailed;
    QString m_text;
};

}  // namespace

FileDialogSpec ScreeningReport::dialogSpec()
{
    return {QStringLiteral("Path Files (*.txt)"), QStringLiteral("txt"), QStringLiteral("*.txt")};
}

QByteArray ScreeningReport::build(const ScreeningModel &model, bool detailed)
{
    namespace L = ReportLines;
    const MatrixSet &work = model.m_work;
    const RelationMatrix &goalObjective = work[Matrix::GoalObjective];
    const RelationMatrix &measureObjective = work[Matrix::MeasureObjective];
    const RelationMatrix &measureSpecific = work[Matrix::MeasureSpecific];
    const RelationMatrix &strategyCondition = work[Matrix::StrategyCondition];
    const RelationMatrix &strategyContractTerm = work[Matrix::StrategyContractTerm];

    // The goals and objectives are those the form lists. The other sections
    // are the report's own, defined on the working matrices as they stand:
    // measures linked by index to a listed objective (the form finds
    // objectives by name), the specific measures of all of them (the form
    // shows one measure's), and the strategies and conditions that keep a
    // StrategyCondition link (after a refresh, the strategies whose names the
    // strategies list bears). The report neither refreshes nor reads
    // StrategyObjective.
    const Screening screening(model, work);
    const Indices &goals = screening.items(FormList::Goals);
    const Indices &objectives = screening.items(FormList::Objectives);
    const Indices measures = itemsWhere(Catalogue::PerfMeasures, [&](int m) {
        for (int o : objectives) {
            if (measureObjective.linked(m, o))
                return true;
        }
        return false;
    });
    const Indices specifics =
        itemsWhere(Catalogue::SpecificMeasures, [&](int s) { return linksAny(measureSpecific, measures, s); });
    const Indices conditions =
        itemsWhere(Catalogue::OrgConditions, [&](int c) { return strategyCondition.columnHasLink(c); });
    const Indices strategies =
        itemsWhere(Catalogue::Strategies, [&](int s) { return strategyCondition.rowHasLink(s); });
    const Indices contractTerms =
        itemsWhere(Catalogue::ContractTerms, [&](int t) { return linksAny(strategyContractTerm, strategies, t); });

    const Details goalDetails{L::kGoalObjective, Catalogue::Objectives, &goalObjective, true};
    const Details objectiveDetails{L::kObjectiveMeasure, Catalogue::PerfMeasures, &measureObjective, false};
    const Details measureDetails{L::kMeasureSpecific, Catalogue::SpecificMeasures, &measureSpecific, true};
    const Details conditionDetails{L::kConditionStrategy, Catalogue::Strategies, &strategyCondition, false};
    const Details strategyDetails{L::kStrategyContractTerm, Catalogue::ContractTerms, &strategyContractTerm, true};

    ReportWriter report(model, detailed);
    report.line(detailed ? L::kTitleLevel2 : L::kTitleLevel1);
    report.line(L::kRule);
    report.line(L::kInputsHeading);
    report.section(L::kGoalsHeading, L::kGoal, Catalogue::Goals, goals, &goalDetails);
    report.section(L::kObjectivesHeading, L::kObjective, Catalogue::Objectives, objectives, &objectiveDetails);
    report.section(L::kMeasuresHeading, L::kMeasure, Catalogue::PerfMeasures, measures, &measureDetails);
    report.section(L::kSpecificsHeading, L::kSpecific, Catalogue::SpecificMeasures, specifics);
    report.section(L::kConditionsHeading, L::kCondition, Catalogue::OrgConditions, conditions, &conditionDetails);
    report.line(L::kOutputHeading);
    report.section(L::kStrategiesHeading, L::kStrategy, Catalogue::Strategies, strategies, &strategyDetails);
    if (!detailed)
        report.section(L::kContractTermsHeading, L::kContractTerm, Catalogue::ContractTerms, contractTerms);
    report.line(L::kEnd);
    return report.bytes();
}

bool ScreeningReport::write(const QString &path, const QByteArray &report)
{
    return WriteFileDurably(path, report);
}

/*
 * Works out, for every strategy in catalogue order, why the screening of the working matrices
 * suggests it or not, and writes that out as Latin-1 text or as JSON. The constructor screens the
 * working matrices once and asks links for each strategy's still-set paths, conditions, contract
 * terms and suggested flag. It then runs addReasons only on the strategies left unsuggested,
 * passing which goals and conditions the form's lists still show. text and json only read the
 * stored strategies and take names from the model, so the model must outlive every call to them.
 */
#include "reports/suggestionexplanation.h"

#include "reports/explanationlines.h"
#include "reports/explanationnode.h"
#include "reports/latintextwriter.h"
#include "screening/screening.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

using Indices = std::vector<int>;

QJsonArray toJson(const Indices &indices)
{
    QJsonArray array;
    for (int i : indices)
        array.append(i);
    return array;
}

// The identifier of a reason in the JSON.
const char *reasonKey(SuggestionExplanation::Reason reason)
{
    using Reason = SuggestionExplanation::Reason;
    // NameTaken breaks out to the return below the switch, and that return also serves any value
    // outside the four enumerators.
    switch (reason) {
    case Reason::NotInKnowledgeBase:
        return "notInKnowledgeBase";
    case Reason::NoGoalReachesObjectives:
        return "noGoalReachesObjectives";
    case Reason::NoConditionLinks:
        return "noConditionLinks";
    case Reason::NameTaken:
        break;
    }
    return "nameTaken";
}

// Writes each line through the report's text writer; names go without their
// line ends.
class TextWriter
{
public:
    explicit TextWriter(const ScreeningModel &model) : m_model(model) {}

    void line(const char *text) { m_out.line(text); }
    void line(const QString &text) { m_out.line(text); }
    // The bare name is joined to the label, so the writer's line adds the single line end itself.
    void named(const char *label, Catalogue c, int index)
    {
        m_out.line(QLatin1String(label) + m_model.bareName(c, index));
    }

    const QByteArray &bytes() const { return m_out.bytes(); }

private:
    const ScreeningModel &m_model;
    LatinTextWriter m_out;
};

// The strategy's part of the text is its tree, written depth first.
void writeNode(TextWriter &out, const ExplanationNode &node)
{
    // A node that names an item gets its bare name appended to its line. Children are written
    // after their parent and before the parent's next sibling.
    if (node.namesItem())
        out.named(node.line, node.catalogue, node.index);
    else
        out.line(node.line);
    for (const ExplanationNode &child : node.children)
        writeNode(out, child);
}

}  // namespace

SuggestionExplanation::SuggestionExplanation(const ScreeningModel &model) : m_model(model)
{
    const Screening screening(model, model.workingMatrices());
    // Computed once and shared by every strategy's links call, since the screening does not change
    // between strategies.
    const RelationMatrix conditionLinks = screening.conditionLinksLeft();
    m_strategies.reserve(kStrategyCount);
    for (int s = 0; s < kStrategyCount; ++s)
        m_strategies.push_back(links(s, screening, conditionLinks));

    // Flags indexed by catalogue number. Each index a list holds must be below the catalogue's
    // count, or the store goes past the vector.
    std::vector<bool> goalListed(kGoalCount);
    for (int g : screening.items(FormList::Goals))
        goalListed[static_cast<size_t>(g)] = true;
    std::vector<bool> conditionListed(kConditionCount);
    for (int c : screening.items(FormList::Conditions))
        conditionListed[static_cast<size_t>(c)] = true;

    // Only unsuggested strategies get reasons, which keeps reasons empty exactly when suggested.
    for (Strategy &s : m_strategies) {
        if (!s.suggested)
            addReasons(s, goalListed, conditionListed);
    }
}

SuggestionExplanation::Strategy SuggestionExplanation::links(int s, const Screening &screening,
                                                             const RelationMatrix &conditionLinks) const
{
    const MatrixSet &work = m_model.workingMatrices();
    const RelationMatrix &goalObjective = work[Matrix::GoalObjective];

    Strategy strategy{};
    strategy.index = s;
    // Each working objective of the strategy pairs with every goal whose working row links it, so
    // paths come grouped by objective. For example, with objectives 2 and 5, goals 0 and 3 linking
    // 2 and none linking 5, the paths are {0,2} and {3,2}.
    for (int o : work[Matrix::StrategyObjective].linkedColumns(s)) {
        for (int g : goalObjective.linkedRows(o))
            strategy.paths.push_back({g, o});
    }
    strategy.conditions = conditionLinks.linkedColumns(s);
    strategy.contractTerms = work[Matrix::StrategyContractTerm].linkedColumns(s);
    // Suggested when an item of the list stands for it. Then it shares that
    // item when the item came in for another strategy of its name; when it is
    // not, its name is taken when the list holds an item that bears it.
    const std::vector<int> &items = screening.items(FormList::Strategies);
    for (int item : items) {
        // Only the first item that stands for s, when it is not s itself, is kept: if item 7
        // stands for strategy 3, strategy 3 shares with 7.
        const bool standsForIt = screening.standsFor(FormList::Strategies, item) == s;
        strategy.suggested = strategy.suggested || standsForIt;
        if (standsForIt && item != s && strategy.sharesItemWith < 0)
            strategy.sharesItemWith = item;
    }
    // An unsuggested strategy records the strategy behind the first list item that its name finds.
    // The guard keeps later matches from overwriting it.
    if (!strategy.suggested) {
        for (int item : items) {
            if (strategy.sharesItemWith < 0 &&
                NameFindsItem(m_model.name(Catalogue::Strategies, s), m_model.name(Catalogue::Strategies, item)))
                strategy.sharesItemWith = screening.standsFor(FormList::Strategies, item);
        }
    }
    // Read from the base matrices, so the user's deletions in the working matrices do not change
    // these two flags.
    strategy.objectivesInKnowledgeBase = m_model.baseMatrices()[Matrix::StrategyObjective].rowHasLink(s);
    strategy.conditionsInKnowledgeBase = m_model.baseMatrices()[Matrix::StrategyCondition].rowHasLink(s);
    return strategy;
}

void SuggestionExplanation::addReasons(Strategy &strategy, const std::vector<bool> &goalListed,
                                       const std::vector<bool> &conditionListed) const
{
    const MatrixSet &base = m_model.baseMatrices();
    const int s = strategy.index;
    // One reason covers either gap; the flags themselves tell which.
    if (!strategy.objectivesInKnowledgeBase || !strategy.conditionsInKnowledgeBase)
        strategy.reasons.push_back(Reason::NotInKnowledgeBase);
    // Objectives come from the working matrix, and the goals that link them from the base one.
    // Each base goal is then sorted by whether the goals list still shows it.
    if (strategy.paths.empty()) {
        strategy.reasons.push_back(Reason::NoGoalReachesObjectives);
        for (int o : m_model.workingMatrices()[Matrix::StrategyObjective].linkedColumns(s)) {
            UnreachedObjective unreached{o, {}, {}};
            for (int g : base[Matrix::GoalObjective].linkedRows(o))
                (goalListed[static_cast<size_t>(g)] ? unreached.listedGoals : unreached.deletedGoals).push_back(g);
            strategy.unreachedObjectives.push_back(std::move(unreached));
        }
    }
    // The base links are split the same way. A condition still listed had its link erased; one no
    // longer listed is gone.
    if (strategy.conditions.empty()) {
        strategy.reasons.push_back(Reason::NoConditionLinks);
        for (int c : base[Matrix::StrategyCondition].linkedColumns(s))
            (conditionListed[static_cast<size_t>(c)] ? strategy.conditionsErased : strategy.conditionsGone)
                .push_back(c);
    }
    // Reached and linked, it would be listed, but for an item that bears its
    // name and stands for another strategy.
    if (!strategy.paths.empty() && !strategy.conditions.empty())
        strategy.reasons.push_back(Reason::NameTaken);
}

// The header gives the knowledge base folder and, when one is open, the project as absolute native
// paths. A blank line and the suggested-of-total summary follow, then each strategy's tree behind
// its own blank line.
QByteArray SuggestionExplanation::text(const Source &source) const
{
    namespace L = ExplanationLines;
    TextWriter out(m_model);
    out.line(L::kTitle);
    out.line(L::kRule);
    out.line(QLatin1String(L::kKnowledgeBase) +
             QDir::toNativeSeparators(QDir(source.knowledgeBaseFolder).absolutePath()));
    if (source.project)
        out.line(QLatin1String(L::kProject) + QDir::toNativeSeparators(QFileInfo(*source.project).absoluteFilePath()));
    out.line(QString());
    const auto suggestedCount =
        std::count_if(m_strategies.begin(), m_strategies.end(), [](const Strategy &s) { return s.suggested; });
    out.line(QString::fromLatin1(L::kSummary).arg(suggestedCount).arg(kStrategyCount));
    for (const Strategy &s : m_strategies) {
        out.line(QString());
        writeNode(out, ExplanationNode::of(s));
    }
    return out.bytes();
}

// Only index, name, suggested flag, paths, conditions, contract terms and reason keys are written.
// The supporting fields, such as unreachedObjectives and sharesItemWith, are not.
QByteArray SuggestionExplanation::json() const
{
    QJsonArray strategies;
    for (const Strategy &s : m_strategies) {
        QJsonArray paths;
        for (const Path &path : s.paths)
            paths.append(
                QJsonObject{{QStringLiteral("goal"), path.goal}, {QStringLiteral("objective"), path.objective}});
        QJsonArray reasons;
        for (Reason reason : s.reasons)
            reasons.append(QLatin1String(reasonKey(reason)));
        strategies.append(QJsonObject{
            {QStringLiteral("index"), s.index},
            {QStringLiteral("name"), m_model.bareName(Catalogue::Strategies, s.index)},
            {QStringLiteral("suggested"), s.suggested},
            {QStringLiteral("paths"), paths},
            {QStringLiteral("conditions"), toJson(s.conditions)},
            {QStringLiteral("contractTerms"), toJson(s.contractTerms)},
            {QStringLiteral("reasons"), reasons},
        });
    }
    // QJsonDocument::toJson without a format argument gives indented UTF-8.
    return QJsonDocument(QJsonObject{{QStringLiteral("strategies"), strategies}}).toJson();
}

#include "screening/screening.h"

#include "screening/captions.h"
#include "screening/listbox.h"
#include "screening/listcollation.h"

#include <algorithm>

namespace {

// Where a selection argument lands in a rebuilt list: clamped to the last
// item, -1 in an empty list.
int clamp(int sel, const std::vector<int> &items)
{
    return std::min(sel, static_cast<int>(items.size()) - 1);
}

// The cells of one row of a matrix.
const unsigned char *rowOf(const RelationMatrix &matrix, int row)
{
    return matrix.data() + static_cast<std::ptrdiff_t>(row) * matrix.columns();
}

}  // namespace

void WriteFocusTexts(FormList l, std::optional<int> index, FormTexts &texts)
{
    const FormListTexts shown = textsOf(l);
    if (!shown.caption)
        return;
    std::optional<QString> &caption = texts[static_cast<std::size_t>(*shown.caption)];
    if (!index) {
        // The contract terms have no caption without a group: theirs stays.
        if (const QString bare = Captions::bareCaption(shown.catalogue); !bare.isEmpty())
            caption = bare;
        return;
    }
    caption = Captions::itemCaption(shown.catalogue, *index);
    if (shown.note)
        texts[static_cast<std::size_t>(*shown.note)] = Captions::itemNote(shown.catalogue, *index);
}

Screening::Screening(const ScreeningModel &model, const MatrixSet &matrices)
    : Screening(model, matrices, RefreshArguments{}, ListsBefore{})
{
}

Screening::Screening(const ScreeningModel &model, const MatrixSet &matrices, const RefreshArguments &arguments,
                     const ListsBefore &before)
    : m_model(model), m_matrices(matrices)
{
    if (arguments.objectiveSel >= 0 || arguments.strategySel >= 0) {
        const RelationMatrix &goalObjective = matrices[Matrix::GoalObjective];
        for (int o = 0; o < kObjectiveCount; ++o)
            m_objectiveLinked[static_cast<std::size_t>(o)] = goalObjective.columnHasLink(o);
    }
    if (arguments.goalSel >= 0)
        listGoals(arguments.goalSel);
    if (arguments.objectiveSel >= 0)
        listObjectives(arguments.objectiveSel);
    if (arguments.measureSel >= 0)
        listMeasures(arguments.measureSel, before.objectives);
    if (arguments.specificSel >= 0)
        listSpecificMeasures(arguments.specificSel, before.measures);
    if (arguments.strategySel >= 0)
        suggestStrategies(arguments.strategySel);
    if (arguments.conditionSel >= 0)
        listConditions(arguments.conditionSel, before.strategies);
    if (arguments.strategySel >= 0)
        listContractTerms();
    // The goals, objectives and conditions stages select an item only to
    // place the caret; the captions of the last two name no group then.
    showBareCaption(FormList::Objectives);
    showBareCaption(FormList::Conditions);
}

const std::vector<int> &Screening::items(FormList l) const
{
    static const std::vector<int> none;
    const std::optional<RebuiltList> &rebuilt = list(l);
    return rebuilt ? rebuilt->items : none;
}

RebuiltList &Screening::rebuild(FormList l)
{
    RebuiltList &rebuilt = m_lists[static_cast<std::size_t>(l)].emplace();
    rebuilt.items.reserve(static_cast<std::size_t>(capacity(textsOf(l).catalogue)));
    return rebuilt;
}

void Screening::listGoals(int goalSel)
{
    RebuiltList &goals = rebuild(FormList::Goals);
    const RelationMatrix &goalObjective = m_matrices[Matrix::GoalObjective];
    for (int g = 0; g < kGoalCount; ++g) {
        if (goalObjective.rowHasLink(g))
            goals.items.push_back(g);
    }
    goals.position = clamp(goalSel, goals.items);
}

void Screening::listObjectives(int objectiveSel)
{
    RebuiltList &objectives = rebuild(FormList::Objectives);
    for (int o = 0; o < kObjectiveCount; ++o) {
        if (m_objectiveLinked[static_cast<std::size_t>(o)])
            objectives.items.push_back(o);
    }
    objectives.position = clamp(objectiveSel, objectives.items);
}

void Screening::listMeasures(int measureSel, const ListBox *objectivesBefore)
{
    // Whether the objectives list, as this stage finds it, holds the
    // objective's name. Each objective is asked once, and only when a
    // measure's links come to it; kept for speed: asking at every link makes
    // a dense full refresh several times slower.
    const std::optional<RebuiltList> &objectives = list(FormList::Objectives);
    std::array<std::optional<bool>, kObjectiveCount> objectiveListed;
    const auto listed = [&](int o) {
        std::optional<bool> &known = objectiveListed[static_cast<std::size_t>(o)];
        if (known)
            return *known;
        const QString &name = m_model.name(Catalogue::Objectives, o);
        if (objectives) {
            known = std::any_of(objectives->items.begin(), objectives->items.end(), [&](int item) {
                return NameFindsItem(name, m_model.name(Catalogue::Objectives, item));
            });
        } else {
            known = objectivesBefore && objectivesBefore->FindString(0, name) != ListBox::LB_ERR;
        }
        return *known;
    };
    RebuiltList &measures = rebuild(FormList::Measures);
    const RelationMatrix &measureObjective = m_matrices[Matrix::MeasureObjective];
    for (int m = 0; m < kMeasureCount; ++m) {
        const unsigned char *links = rowOf(measureObjective, m);
        for (int o = 0; o < kObjectiveCount; ++o) {
            if (links[o] && listed(o)) {
                measures.items.push_back(m);
                break;
            }
        }
    }
    // Nothing is selected and the caret stays on the first item, while the
    // caption names the item at the argument's position, clamped to the last
    // item: for any position but 0, not the item under the caret.
    const int shown = clamp(measureSel, measures.items);
    if (shown >= 0)
        showItemCaption(FormList::Measures, measures.items[static_cast<std::size_t>(shown)]);
    else
        showBareCaption(FormList::Measures);
}

void Screening::listSpecificMeasures(int specificSel, const ListBox *measuresBefore)
{
    // The measure under the caret: the first one when this refresh rebuilt
    // the measures list, as a rebuilt list has its caret there.
    std::optional<QString> caretMeasure;
    if (const std::optional<RebuiltList> &measures = list(FormList::Measures)) {
        if (!measures->items.empty())
            caretMeasure = nameOf(FormList::Measures, measures->items.front());
    } else if (measuresBefore && measuresBefore->GetCount() > 0) {
        caretMeasure = measuresBefore->GetText(measuresBefore->GetCurSel());
    }
    RebuiltList &specifics = rebuild(FormList::SpecificMeasures);
    if (!caretMeasure)
        return;
    const int m = m_model.indexOf(Catalogue::PerfMeasures, *caretMeasure);
    if (m >= 0) {
        const unsigned char *links = rowOf(m_matrices[Matrix::MeasureSpecific], m);
        for (int s = 0; s < kSpecificMeasureCount; ++s) {
            if (links[s])
                specifics.items.push_back(s);
        }
    }
    specifics.position = clamp(specificSel, specifics.items);
}

void Screening::suggestStrategies(int strategySel)
{
    RebuiltList &strategies = rebuild(FormList::Strategies);
    std::vector<int> &listed = strategies.items;
    // Whether a listed item bears the strategy's name. The list only grows:
    // a strategy found stays found, one not found is tested only against the
    // items added since it was last asked; kept for speed: testing every
    // item at every link makes a strategy click on a dense base many times
    // slower.
    std::array<std::size_t, kStrategyCount> tested{};
    const auto bearsName = [&](int s) {
        const auto i = static_cast<std::size_t>(s);
        bool &found = m_keepsLinks[i];
        for (; !found && tested[i] < listed.size(); ++tested[i])
            found = NameFindsItem(m_model.name(Catalogue::Strategies, s),
                                  m_model.name(Catalogue::Strategies, listed[tested[i]]));
        return found;
    };
    const RelationMatrix &strategyObjective = m_matrices[Matrix::StrategyObjective];
    const RelationMatrix &strategyCondition = m_matrices[Matrix::StrategyCondition];
    // Listed in the order first reached: by objective, then by strategy; one
    // item per name, and only while the strategy keeps a condition link.
    for (int o = 0; o < kObjectiveCount; ++o) {
        if (!m_objectiveLinked[static_cast<std::size_t>(o)])
            continue;
        for (int s = 0; s < kStrategyCount; ++s) {
            if (!strategyObjective.linked(s, o))
                continue;
            m_reached[static_cast<std::size_t>(s)] = true;
            if (!bearsName(s) && strategyCondition.rowHasLink(s))
                listed.push_back(s);
        }
    }
    strategies.position = clamp(strategySel, listed);
    if (strategies.position >= 0)
        showItemCaption(FormList::Strategies, listed[static_cast<std::size_t>(strategies.position)]);
    else
        showBareCaption(FormList::Strategies);
    // A strategy that is not suggested loses its conditions, so only the
    // suggested strategies' conditions are listed, now and later.
    for (int s = 0; s < kStrategyCount; ++s) {
        if (!bearsName(s))
            m_clearedRows.push_back(s);
    }
}

void Screening::listConditions(int conditionSel, const ListBox *strategiesBefore)
{
    RebuiltList &conditions = rebuild(FormList::Conditions);
    const std::optional<RebuiltList> &strategies = list(FormList::Strategies);
    const bool strategiesListed =
        strategies ? !strategies->items.empty() : strategiesBefore && strategiesBefore->GetCount() > 0;
    if (!strategiesListed)
        return;
    // The conditions of the strategies that keep their links.
    std::array<bool, kConditionCount> left{};
    const RelationMatrix &strategyCondition = m_matrices[Matrix::StrategyCondition];
    for (int s = 0; s < kStrategyCount; ++s) {
        if (strategies && !keepsConditionLinks(s))
            continue;
        const unsigned char *links = rowOf(strategyCondition, s);
        for (int c = 0; c < kConditionCount; ++c)
            left[static_cast<std::size_t>(c)] = left[static_cast<std::size_t>(c)] || links[c];
    }
    for (int c = 0; c < kConditionCount; ++c) {
        if (left[static_cast<std::size_t>(c)])
            conditions.items.push_back(c);
    }
    conditions.position = clamp(conditionSel, conditions.items);
}

void Screening::listContractTerms()
{
    RebuiltList &terms = rebuild(FormList::ContractTerms);
    const RebuiltList &strategies = *list(FormList::Strategies);
    if (strategies.position < 0)
        return;
    const int s = standsFor(FormList::Strategies, strategies.items[static_cast<std::size_t>(strategies.position)]);
    if (s >= 0) {
        terms.items = m_matrices[Matrix::StrategyContractTerm].linkedColumns(s);
    }
    // Without a term the caption keeps its text.
    if (terms.items.empty())
        return;
    terms.position = 0;
    // The sorted list shows first the term that sorts first, of equal ones
    // the one added first.
    ListCollation &collation = ListCollation::instance();
    int first = terms.items.front();
    ListCollation::Key firstKey = collation.key(nameOf(FormList::ContractTerms, first));
    for (int t : terms.items) {
        const ListCollation::Key key = collation.key(nameOf(FormList::ContractTerms, t));
        if (collation.compare(key, firstKey) < 0) {
            first = t;
            firstKey = key;
        }
    }
    showItemCaption(FormList::ContractTerms, first);
}

int Screening::standsFor(FormList l, int item) const
{
    return m_model.indexOf(textsOf(l).catalogue, nameOf(l, item));
}

std::vector<int> Screening::suggestedStrategies() const
{
    std::vector<int> suggested;
    for (int item : items(FormList::Strategies))
        suggested.push_back(standsFor(FormList::Strategies, item));
    return suggested;
}

RelationMatrix Screening::conditionLinksLeft() const
{
    RelationMatrix links = m_matrices[Matrix::StrategyCondition];
    for (int s : m_clearedRows)
        links.clearRow(s);
    return links;
}

void ClearConditionLinks(const Screening &screening, MatrixSet &matrices)
{
    for (int s : screening.clearedConditionRows())
        matrices[Matrix::StrategyCondition].clearRow(s);
}

void ClearConditionLinks(const Screening &screening, ScreeningModel &model)
{
    for (int s : screening.clearedConditionRows())
        model.clearWorkingRow(Matrix::StrategyCondition, s);
}

#include "screening/screeningform.h"

#include "formats/knowledgebasefolder.h"
#include "messages.h"
#include "screening/captions.h"

#include <QDir>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Sel = ListBox::Selection;
using Ord = ListBox::Order;

// What sets one list of the form apart.
struct FormListRow {
    FormList list;
    Sel selection;
    Ord order;
    Catalogue catalogue;                   // whose names it holds
    std::optional<FormText> caption;       // names the group of the item in focus
    std::optional<FormText> note;          // spells out the groups of a marked item
    void (ScreeningForm::*onSelchange)();  // none for the specific measures
};

constexpr std::optional<FormText> kNoText = std::nullopt;

// The seven lists, in FormList order.
constexpr std::array<FormListRow, kFormListCount> kFormLists = {{
    {FormList::Goals, Sel::Multiple, Ord::Unsorted, Catalogue::Goals, kNoText, kNoText,
     &ScreeningForm::OnSelchangeGoals},
    {FormList::Objectives, Sel::Multiple, Ord::Unsorted, Catalogue::Objectives, FormText::ObjectivesCaption, kNoText,
     &ScreeningForm::OnSelchangeObjectives},
    {FormList::Measures, Sel::Multiple, Ord::Unsorted, Catalogue::PerfMeasures, FormText::MeasuresCaption,
     FormText::MeasuresNote, &ScreeningForm::OnSelchangeMeasures},
    {FormList::SpecificMeasures, Sel::Single, Ord::Sorted, Catalogue::SpecificMeasures, kNoText, kNoText, nullptr},
    {FormList::Conditions, Sel::Multiple, Ord::Sorted, Catalogue::OrgConditions, FormText::ConditionsCaption, kNoText,
     &ScreeningForm::OnSelchangeConditions},
    {FormList::Strategies, Sel::Single, Ord::Unsorted, Catalogue::Strategies, FormText::StrategiesCaption,
     FormText::StrategiesNote, &ScreeningForm::OnSelchangeStrategies},
    {FormList::ContractTerms, Sel::Single, Ord::Sorted, Catalogue::ContractTerms, FormText::ContractTermsCaption,
     kNoText, &ScreeningForm::OnSelchangeContractTerms},
}};

constexpr bool inFormListOrder()
{
    for (std::size_t i = 0; i < kFormLists.size(); ++i) {
        if (static_cast<std::size_t>(kFormLists[i].list) != i)
            return false;
    }
    return true;
}
static_assert(inFormListOrder(), "one row per list, in FormList order");

const FormListRow &rowOf(FormList l)
{
    return kFormLists[static_cast<std::size_t>(l)];
}

template <std::size_t... L>
std::array<ListBox, kFormListCount> makeLists(std::index_sequence<L...>)
{
    return {{ListBox(kFormLists[L].selection, kFormLists[L].order)...}};
}

// Clamps a selection argument to the rebuilt list: -1 when it is empty.
int clamp(int sel, const ListBox &box)
{
    return std::min(sel, box.GetCount() - 1);
}

// Selects the item at the clamped position of a rebuilt multiple-selection
// list, which puts the caret on it; returns that position.
int selectClamped(ListBox &box, int sel)
{
    sel = clamp(sel, box);
    if (sel >= 0)
        box.SetSel(sel, true);
    return sel;
}

}  // namespace

ScreeningForm::ScreeningForm(Desktop &desktop)
    : m_desktop(desktop),
      m_lists(makeLists(std::make_index_sequence<kFormListCount>())),
      m_texts{{
          QString::fromLatin1(Captions::kObjectivesTemplate),
          QString::fromLatin1(Captions::kMeasuresTemplate),
          QString::fromLatin1(Captions::kConditionsTemplate),
          QString::fromLatin1(Captions::kStrategiesTemplate),
          QString::fromLatin1(Captions::kContractTermsTemplate),
          QString::fromLatin1(Captions::kMeasuresNoteTemplate),
          QString::fromLatin1(Captions::kStrategiesNoteTemplate),
      }}
{
}

Catalogue ScreeningForm::catalogueOf(FormList l)
{
    return rowOf(l).catalogue;
}

void ScreeningForm::OnInitialUpdate(const QString &directory)
{
    // The loaders report their own failures; start-up goes on with whatever
    // they left, as the lists can show an empty or partial knowledge base.
    m_knowledgeBaseFolder = QDir(directory).absolutePath();
    LoadKnowledgeBase(m_model, m_desktop, directory);
    m_model.RestoreWorkingMatrices();
    RefreshLists(0, 0, 0, 0, 0, 0);
    m_model.m_bModified = false;
}

void ScreeningForm::RefreshLists(int goalSel, int objectiveSel, int measureSel, int specificSel, int conditionSel,
                                 int strategySel)
{
    // A negative argument leaves its list alone; strategySel governs both the
    // strategies and their contract terms.
    const int goalCaret = goalSel >= 0 ? ListLinkedGoals(goalSel) : -1;
    const int objectiveCaret = objectiveSel >= 0 ? ListLinkedObjectives(objectiveSel) : -1;
    if (measureSel >= 0)
        ListMeasuresOfListedObjectives(measureSel);
    if (specificSel >= 0)
        ListSpecificMeasuresOfCaretMeasure(specificSel);
    if (strategySel >= 0)
        SuggestStrategies(strategySel);
    if (conditionSel >= 0)
        ListConditionsOfSuggestedStrategies(conditionSel);
    if (strategySel >= 0)
        ListContractTermsOfSelectedStrategy();
    FinishRefresh(goalCaret, objectiveCaret, conditionSel >= 0);
}

int ScreeningForm::ListLinkedGoals(int goalSel)
{
    ListBox &goals = list(FormList::Goals);
    const RelationMatrix &goalObjective = m_model.m_work[Matrix::GoalObjective];
    goals.ResetContent();
    for (int g = 0; g < kGoalCount; ++g) {
        if (goalObjective.rowHasLink(g))
            goals.AddString(m_model.name(Catalogue::Goals, g));
    }
    return selectClamped(goals, goalSel);
}

int ScreeningForm::ListLinkedObjectives(int objectiveSel)
{
    ListBox &objectives = list(FormList::Objectives);
    const RelationMatrix &goalObjective = m_model.m_work[Matrix::GoalObjective];
    objectives.ResetContent();
    for (int o = 0; o < kObjectiveCount; ++o) {
        if (goalObjective.columnHasLink(o))
            objectives.AddString(m_model.name(Catalogue::Objectives, o));
    }
    return selectClamped(objectives, objectiveSel);
}

void ScreeningForm::ListMeasuresOfListedObjectives(int measureSel)
{
    ListBox &measures = list(FormList::Measures);
    const ListBox &objectives = list(FormList::Objectives);
    measures.ResetContent();
    // Each objective is asked once, as the list holds still in this stage;
    // kept for speed: asking per link makes a dense full refresh 3x slower.
    std::array<std::optional<bool>, kObjectiveCount> objectiveListed;
    const auto listed = [&](int o) {
        std::optional<bool> &known = objectiveListed[static_cast<size_t>(o)];
        if (!known)
            known = objectives.FindString(0, m_model.name(Catalogue::Objectives, o)) != ListBox::LB_ERR;
        return *known;
    };
    const RelationMatrix &measureObjective = m_model.m_work[Matrix::MeasureObjective];
    for (int m = 0; m < kMeasureCount; ++m) {
        for (int o = 0; o < kObjectiveCount; ++o) {
            if (measureObjective.linked(m, o) && listed(o)) {
                measures.AddString(m_model.name(Catalogue::PerfMeasures, m));
                break;
            }
        }
    }
    // Nothing is selected: the caption follows the caret, on the first item.
    measureSel = clamp(measureSel, measures);
    if (measureSel >= 0)
        ShowItemCaption(FormList::Measures, measureSel);
    else
        ShowBareCaption(FormList::Measures);
}

void ScreeningForm::ListSpecificMeasuresOfCaretMeasure(int specificSel)
{
    ListBox &specifics = list(FormList::SpecificMeasures);
    const ListBox &measures = list(FormList::Measures);
    specifics.ResetContent();
    if (measures.GetCount() == 0)
        return;
    const int m = m_model.indexOf(Catalogue::PerfMeasures, measures.GetText(measures.GetCurSel()));
    if (m >= 0) {
        const RelationMatrix &measureSpecific = m_model.m_work[Matrix::MeasureSpecific];
        for (int s = 0; s < kSpecificMeasureCount; ++s) {
            if (measureSpecific.linked(m, s))
                specifics.AddString(m_model.name(Catalogue::SpecificMeasures, s));
        }
    }
    specificSel = clamp(specificSel, specifics);
    if (specificSel >= 0)
        specifics.SetCurSel(specificSel);
}

void ScreeningForm::SuggestStrategies(int strategySel)
{
    ListBox &strategies = list(FormList::Strategies);
    strategies.ResetContent();
    // The list only grows: a strategy found stays found, one not found is
    // asked again only once the list has grown; kept for speed: asking per
    // link makes a strategy click on a dense base 8x slower.
    std::array<bool, kStrategyCount> found{};
    std::array<int, kStrategyCount> askedAtCount;
    askedAtCount.fill(-1);
    const auto notListed = [&](int s) {
        const auto i = static_cast<size_t>(s);
        if (!found[i] && askedAtCount[i] != strategies.GetCount()) {
            askedAtCount[i] = strategies.GetCount();
            found[i] = strategies.FindString(0, m_model.name(Catalogue::Strategies, s)) != ListBox::LB_ERR;
        }
        return !found[i];
    };
    const MatrixSet &work = m_model.m_work;
    RelationMatrix &strategyCondition = m_model.m_work[Matrix::StrategyCondition];
    // Listed in the order first reached: by objective, then by strategy.
    for (int o = 0; o < kObjectiveCount; ++o) {
        if (!work[Matrix::GoalObjective].columnHasLink(o))
            continue;
        for (int s = 0; s < kStrategyCount; ++s) {
            if (work[Matrix::StrategyObjective].linked(s, o) && notListed(s) && strategyCondition.rowHasLink(s))
                strategies.AddString(m_model.name(Catalogue::Strategies, s));
        }
    }
    const int selected = clamp(strategySel, strategies);
    if (selected >= 0) {
        strategies.SetCurSel(selected);
        ShowItemCaption(FormList::Strategies, selected);
    } else {
        ShowBareCaption(FormList::Strategies);
    }
    // A strategy that is not suggested loses its conditions, so only the
    // suggested strategies' conditions are listed, now and later.
    for (int s = 0; s < kStrategyCount; ++s) {
        if (notListed(s))
            strategyCondition.clearRow(s);
    }
}

void ScreeningForm::ListConditionsOfSuggestedStrategies(int conditionSel)
{
    ListBox &conditions = list(FormList::Conditions);
    conditions.ResetContent();
    if (list(FormList::Strategies).GetCount() == 0)
        return;
    const RelationMatrix &strategyCondition = m_model.m_work[Matrix::StrategyCondition];
    for (int c = 0; c < kConditionCount; ++c) {
        if (strategyCondition.columnHasLink(c))
            conditions.AddString(m_model.name(Catalogue::OrgConditions, c));
    }
    selectClamped(conditions, conditionSel);
}

void ScreeningForm::ListContractTermsOfSelectedStrategy()
{
    ListBox &terms = list(FormList::ContractTerms);
    const ListBox &strategies = list(FormList::Strategies);
    terms.ResetContent();
    const int selected = strategies.GetCurSel();
    if (selected < 0)
        return;
    const int s = m_model.indexOf(Catalogue::Strategies, strategies.GetText(selected));
    if (s >= 0) {
        const RelationMatrix &strategyTerm = m_model.m_work[Matrix::StrategyContractTerm];
        for (int t = 0; t < kContractTermCount; ++t) {
            if (strategyTerm.linked(s, t))
                terms.AddString(m_model.name(Catalogue::ContractTerms, t));
        }
    }
    // Without a term the caption keeps its text.
    if (terms.GetCount() > 0) {
        terms.SetCurSel(0);
        ShowItemCaption(FormList::ContractTerms, 0);
    }
}

void ScreeningForm::FinishRefresh(int goalCaret, int objectiveCaret, bool conditionsRebuilt)
{
    ListBox &goals = list(FormList::Goals);
    ListBox &objectives = list(FormList::Objectives);
    ListBox &conditions = list(FormList::Conditions);
    if (goalCaret >= 0)
        goals.SelItemRange(false, 0, goals.GetCount());
    if (objectiveCaret >= 0)
        objectives.SelItemRange(false, 0, objectives.GetCount());
    ShowBareCaption(FormList::Objectives);
    if (conditionsRebuilt)
        conditions.SelItemRange(false, 0, conditions.GetCount());
    ShowBareCaption(FormList::Conditions);
}

void ScreeningForm::ShowItemCaption(FormList l, int position)
{
    const FormListRow &row = rowOf(l);
    const ListBox &box = list(l);
    if (!row.caption || position < 0 || position >= box.GetCount())
        return;
    const int index = m_model.indexOf(row.catalogue, box.GetText(position));
    setText(*row.caption, Captions::itemCaption(row.catalogue, index));
    if (row.note)
        setText(*row.note, Captions::itemNote(row.catalogue, index));
}

void ScreeningForm::ShowBareCaption(FormList l)
{
    const FormListRow &row = rowOf(l);
    const QString bare = Captions::bareCaption(row.catalogue);
    if (row.caption && !bare.isEmpty())
        setText(*row.caption, bare);
}

void ScreeningForm::OnSelchangeGoals()
{
    // The goals' selection matters only to Delete.
}

void ScreeningForm::OnSelchangeObjectives()
{
    ShowItemCaption(FormList::Objectives, list(FormList::Objectives).GetCurSel());
}

void ScreeningForm::OnSelchangeMeasures()
{
    RefreshLists(-1, -1, -1, 0, -1, -1);
    ShowItemCaption(FormList::Measures, list(FormList::Measures).GetCurSel());
}

void ScreeningForm::OnSelchangeConditions()
{
    ShowItemCaption(FormList::Conditions, list(FormList::Conditions).GetCurSel());
}

void ScreeningForm::OnSelchangeStrategies()
{
    RefreshLists(-1, -1, -1, -1, -1, list(FormList::Strategies).GetCurSel());
}

void ScreeningForm::OnSelchangeContractTerms()
{
    const ListBox &terms = list(FormList::ContractTerms);
    if (terms.GetCount() == 0)
        return;
    ShowItemCaption(FormList::ContractTerms, terms.GetCurSel());
}

void ScreeningForm::OnSelchange(FormList l)
{
    if (const auto handler = rowOf(l).onSelchange)
        (this->*handler)();
}

bool ScreeningForm::DeleteSelected(FormList l, bool precondition, const char *notice, ClearItem clear)
{
    ListBox &box = list(l);
    if (!precondition || box.GetCount() == 0 || box.GetSelCount() < 1) {
        m_desktop.ShowNotice(QString::fromLatin1(notice));
        return false;
    }
    m_model.m_bModified = true;

    const Catalogue c = catalogueOf(l);
    std::vector<int> positions(static_cast<size_t>(capacity(c)));
    const int n = box.GetSelItems(capacity(c), positions.data());
    // Highest first, so that removing an item never moves one still to go.
    for (int k = n - 1; k >= 0; --k) {
        const int position = positions[static_cast<size_t>(k)];
        const int index = m_model.indexOf(c, box.GetText(position));
        if (index >= 0)
            clear(m_model, index);
        box.DeleteString(position);
    }
    if (box.GetCount() == 0)
        ShowBareCaption(l);
    return true;
}

void ScreeningForm::OnDeleteGoals()
{
    const bool deleted = DeleteSelected(FormList::Goals, true, Messages::kNoGoalsSelected,
                                        [](ScreeningModel &m, int i) { m.m_work[Matrix::GoalObjective].clearRow(i); });
    if (deleted)
        RefreshLists(0, 0, 0, 0, 0, 0);
}

void ScreeningForm::OnDeleteObjectives()
{
    const bool deleted =
        DeleteSelected(FormList::Objectives, list(FormList::Goals).GetCount() > 0, Messages::kNoObjectivesSelected,
                       [](ScreeningModel &m, int i) { m.m_work[Matrix::GoalObjective].clearColumn(i); });
    if (deleted)
        RefreshLists(list(FormList::Goals).GetCurSel(), 0, 0, 0, 0, 0);
}

void ScreeningForm::OnDeleteMeasures()
{
    const bool deleted =
        DeleteSelected(FormList::Measures, true, Messages::kNoMeasuresSelected,
                       [](ScreeningModel &m, int i) { m.m_work[Matrix::MeasureObjective].clearRow(i); });
    if (deleted)
        RefreshLists(-1, -1, 0, 0, -1, -1);
}

void ScreeningForm::OnDeleteConditions()
{
    const bool deleted =
        DeleteSelected(FormList::Conditions, true, Messages::kNoConditionsSelected,
                       [](ScreeningModel &m, int i) { m.m_work[Matrix::StrategyCondition].clearColumn(i); });
    if (deleted)
        RefreshLists(-1, -1, -1, -1, 0, list(FormList::Strategies).GetCurSel());
}

void ScreeningForm::OnResetObjectives()
{
    m_model.RestoreWorkingMatrix(Matrix::GoalObjective);
    // Deleted goals stay deleted: the goals list is not rebuilt, so a goal it
    // does not show keeps its row cleared.
    const ListBox &goals = list(FormList::Goals);
    for (int g = 0; g < kGoalCount; ++g) {
        if (goals.FindString(0, m_model.name(Catalogue::Goals, g)) == ListBox::LB_ERR)
            m_model.m_work[Matrix::GoalObjective].clearRow(g);
    }
    RefreshLists(-1, 0, 0, 0, 0, 0);
}

void ScreeningForm::OnResetMeasures()
{
    m_model.RestoreWorkingMatrix(Matrix::MeasureObjective);
    RefreshLists(-1, -1, 0, 0, -1, -1);
}

void ScreeningForm::OnResetConditions()
{
    m_model.RestoreWorkingMatrix(Matrix::StrategyCondition);
    RefreshLists(-1, -1, -1, -1, 0, 0);
}

void ScreeningForm::UserClick(FormList l, int position)
{
    if (list(l).Click(position))
        OnSelchange(l);
}

void ScreeningForm::UserArrow(FormList l, int step)
{
    if (list(l).Arrow(step))
        OnSelchange(l);
}

void ScreeningForm::UserSpace(FormList l)
{
    if (list(l).Space())
        OnSelchange(l);
}

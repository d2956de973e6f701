/*
 * The screening form, computing every list directly from the model's working matrices.
 * RefreshLists takes one selection argument per list; a negative one leaves that list alone, and
 * any other rebuilds the list and sets its caret. Stages run in a fixed order because later lists
 * read earlier ones: objectives feed measures, and measures feed specific measures. Strategies
 * feed conditions and contract terms, and the strategy stage also deletes links in the working
 * matrices. Selection handlers and the Delete and Reset buttons edit the working matrices, then
 * refresh just the lists that depend on the change. Captions and notes go out through
 * SetWindowText, using captionOf and noteOf.
 */
#include "screeningform.h"

#include "captions.h"
#include "matrixfile.h"
#include "messages.h"
#include "parameterfile.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace {

using Sel = ListBox::Selection;
using Ord = ListBox::Order;

}  // namespace

// The array position of each box must match its FormList value, since list() indexes by it.
ScreeningForm::ScreeningForm(Desktop &desktop)
    : m_desktop(desktop),
      m_lists{{
          ListBox(Sel::Multiple, Ord::Unsorted),  // goals
          ListBox(Sel::Multiple, Ord::Unsorted),  // objectives
          ListBox(Sel::Multiple, Ord::Unsorted),  // performance measures
          ListBox(Sel::Single, Ord::Sorted),      // specific performance measures
          ListBox(Sel::Multiple, Ord::Sorted),    // organizational conditions
          ListBox(Sel::Single, Ord::Unsorted),    // strategies
          ListBox(Sel::Single, Ord::Sorted),      // contract terms
      }},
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

// ContractTerms falls out of the switch to the final return, which also serves any value no case
// names.
Catalogue ScreeningForm::catalogueOf(FormList l)
{
    switch (l) {
    case FormList::Goals:
        return Catalogue::Goals;
    case FormList::Objectives:
        return Catalogue::Objectives;
    case FormList::Measures:
        return Catalogue::PerfMeasures;
    case FormList::SpecificMeasures:
        return Catalogue::SpecificMeasures;
    case FormList::Conditions:
        return Catalogue::OrgConditions;
    case FormList::Strategies:
        return Catalogue::Strategies;
    case FormList::ContractTerms:
        break;
    }
    return Catalogue::ContractTerms;
}

// Goals and specific measures have no caption and get nullopt, so ShowItemCaption and
// ShowBareCaption do nothing for them.
std::optional<FormText> ScreeningForm::captionOf(FormList l)
{
    switch (l) {
    case FormList::Objectives:
        return FormText::ObjectivesCaption;
    case FormList::Measures:
        return FormText::MeasuresCaption;
    case FormList::Conditions:
        return FormText::ConditionsCaption;
    case FormList::Strategies:
        return FormText::StrategiesCaption;
    case FormList::ContractTerms:
        return FormText::ContractTermsCaption;
    default:
        return std::nullopt;
    }
}

// Only the measures and strategies carry a note beside their caption.
std::optional<FormText> ScreeningForm::noteOf(FormList l)
{
    switch (l) {
    case FormList::Measures:
        return FormText::MeasuresNote;
    case FormList::Strategies:
        return FormText::StrategiesNote;
    default:
        return std::nullopt;
    }
}

void ScreeningForm::OnInitialUpdate(const QString &directory)
{
    // The loaders report their own failures; start-up goes on with whatever
    // they left, as the lists can show an empty or partial knowledge base.
    const QDir dir(directory);
    m_knowledgeBaseFolder = dir.absolutePath();
    // Parameters load before matrices, and either loader may leave its part empty.
    LoadParameters(m_model, m_desktop, dir.filePath(QString::fromLatin1(kParameterFileName)));
    LoadMatrices(m_model, m_desktop, dir.filePath(QString::fromLatin1(kMatrixFileName)));
    // The working matrices start as copies of what was loaded, so the first refresh sees the whole
    // knowledge base.
    m_model.RestoreWorkingMatrices();
    // Every list is rebuilt from position 0.
    RefreshLists(0, 0, 0, 0, 0, 0);
    // Cleared after the refresh, which can already have cleared strategy-condition rows in the
    // working matrices.
    m_model.m_bModified = false;
}

// Caps a position at the last item: 5 in a 3-item list gives 2, and any position in an empty list
// gives -1, so callers treat a negative result as nothing to select.
int ScreeningForm::Clamp(int sel, const ListBox &list)
{
    return std::min(sel, list.GetCount() - 1);
}

void ScreeningForm::RefreshLists(int goalSel, int objectiveSel, int measureSel, int specificSel, int conditionSel,
                                 int strategySel)
{
    // Refers to the same storage as m_model.m_work, so the conditions stage below sees rows
    // cleared by the strategy stage.
    const MatrixSet &work = m_model.m_work;
    ListBox &goals = list(FormList::Goals);
    ListBox &objectives = list(FormList::Objectives);
    ListBox &measures = list(FormList::Measures);
    ListBox &specifics = list(FormList::SpecificMeasures);
    ListBox &conditions = list(FormList::Conditions);
    ListBox &strategies = list(FormList::Strategies);
    ListBox &terms = list(FormList::ContractTerms);

    const bool goalsRebuilt = goalSel >= 0;
    if (goalsRebuilt) {
        goals.ResetContent();
        for (int g = 0; g < kGoalCount; ++g) {
            // A goal is listed while its GoalObjective row has any link, so a deleted goal, whose
            // row is cleared, drops out.
            if (work[Matrix::GoalObjective].rowHasLink(g))
                goals.AddString(m_model.name(Catalogue::Goals, g));
        }
        // The caret is placed with SetSel; the deselection at the end takes the selection away
        // again.
        goalSel = Clamp(goalSel, goals);
        if (goalSel >= 0)
            goals.SetSel(goalSel, true);
    }

    const bool objectivesRebuilt = objectiveSel >= 0;
    if (objectivesRebuilt) {
        objectives.ResetContent();
        for (int o = 0; o < kObjectiveCount; ++o) {
            // An objective is listed while any goal links to it.
            if (work[Matrix::GoalObjective].columnHasLink(o))
                objectives.AddString(m_model.name(Catalogue::Objectives, o));
        }
        objectiveSel = Clamp(objectiveSel, objectives);
        if (objectiveSel >= 0)
            objectives.SetSel(objectiveSel, true);
    }

    if (measureSel >= 0) {
        measures.ResetContent();
        // The objectives list does not change during this stage, so each
        // objective's membership is asked of it once.
        std::array<std::optional<bool>, kObjectiveCount> objectiveListed;
        const auto listed = [&](int o) {
            std::optional<bool> &known = objectiveListed[static_cast<size_t>(o)];
            if (!known)
                known = objectives.FindString(0, m_model.name(Catalogue::Objectives, o)) != ListBox::LB_ERR;
            return *known;
        };
        const RelationMatrix &measureObjective = work[Matrix::MeasureObjective];
        for (int m = 0; m < kMeasureCount; ++m) {
            for (int o = 0; o < kObjectiveCount; ++o) {
                // Membership is taken from the objectives list as shown, so an objective that is
                // not listed hides its measures even when this call does not rebuild objectives.
                if (measureObjective.linked(m, o) && listed(o)) {
                    measures.AddString(m_model.name(Catalogue::PerfMeasures, m));
                    // One listed objective is enough; the break keeps each measure to a single
                    // entry.
                    break;
                }
            }
        }
        measureSel = Clamp(measureSel, measures);
        if (measureSel >= 0)
            ShowItemCaption(FormList::Measures, measureSel);
        else
            ShowBareCaption(FormList::Measures);
    }

    if (specificSel >= 0) {
        specifics.ResetContent();
        // With no measures the specific list stays empty and no caret is set.
        if (measures.GetCount() > 0) {
            // The specific measures follow the measure under the measures caret, found by name.
            const int m = m_model.indexOf(Catalogue::PerfMeasures, measures.GetText(measures.GetCurSel()));
            if (m >= 0) {
                const RelationMatrix &measureSpecific = work[Matrix::MeasureSpecific];
                for (int s = 0; s < kSpecificMeasureCount; ++s) {
                    if (measureSpecific.linked(m, s))
                        specifics.AddString(m_model.name(Catalogue::SpecificMeasures, s));
                }
            }
            specificSel = Clamp(specificSel, specifics);
            if (specificSel >= 0)
                specifics.SetCurSel(specificSel);
        }
    }

    if (strategySel >= 0) {
        strategies.ResetContent();
        // The list only grows here: a strategy found in it stays found, and
        // one not found is asked again only after the list has grown.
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
        // The only write in RefreshLists: it goes to the model's working matrices directly.
        RelationMatrix &strategyCondition = m_model.m_work[Matrix::StrategyCondition];
        // Listed in the order first reached: by objective, then by strategy.
        for (int o = 0; o < kObjectiveCount; ++o) {
            if (!work[Matrix::GoalObjective].columnHasLink(o))
                continue;
            for (int s = 0; s < kStrategyCount; ++s) {
                // A strategy qualifies through an objective that has a goal, if it is not yet
                // listed and still has a condition link.
                if (work[Matrix::StrategyObjective].linked(s, o) && notListed(s) && strategyCondition.rowHasLink(s))
                    strategies.AddString(m_model.name(Catalogue::Strategies, s));
            }
        }
        // The caret is clamped into the new list and also sets the strategy caption; an empty list
        // gets the bare caption.
        const int selected = Clamp(strategySel, strategies);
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

    const bool conditionsRebuilt = conditionSel >= 0;
    if (conditionsRebuilt) {
        conditions.ResetContent();
        // With no strategies the conditions list stays empty and no caret is set.
        if (strategies.GetCount() > 0) {
            for (int c = 0; c < kConditionCount; ++c) {
                // Reads the rows just cleared, so a condition is listed only if some listed
                // strategy links to it.
                if (work[Matrix::StrategyCondition].columnHasLink(c))
                    conditions.AddString(m_model.name(Catalogue::OrgConditions, c));
            }
            conditionSel = Clamp(conditionSel, conditions);
            if (conditionSel >= 0)
                conditions.SetSel(conditionSel, true);
        }
    }

    // Contract terms are rebuilt whenever strategies are, from the strategy under the new caret,
    // not from strategySel itself.
    if (strategySel >= 0) {
        terms.ResetContent();
        const int selected = strategies.GetCurSel();
        if (selected >= 0) {
            const int s = m_model.indexOf(Catalogue::Strategies, strategies.GetText(selected));
            if (s >= 0) {
                for (int t = 0; t < kContractTermCount; ++t) {
                    if (work[Matrix::StrategyContractTerm].linked(s, t))
                        terms.AddString(m_model.name(Catalogue::ContractTerms, t));
                }
            }
            // The first term takes the caret and the caption; with no terms, the caption keeps
            // what it had.
            if (terms.GetCount() > 0) {
                terms.SetCurSel(0);
                ShowItemCaption(FormList::ContractTerms, 0);
            }
        }
    }

    // The selections made above only placed the carets.
    if (goalsRebuilt && goalSel >= 0)
        goals.SelItemRange(false, 0, goals.GetCount());
    // Objectives are deselected only when this call rebuilt them and set a caret.
    if (objectivesRebuilt && objectiveSel >= 0)
        objectives.SelItemRange(false, 0, objectives.GetCount());
    // Written on every call, so the objectives and conditions captions go back to their bare text
    // even when those lists were not rebuilt.
    ShowBareCaption(FormList::Objectives);
    // The conditions are deselected whenever rebuilt; an empty list is unaffected.
    if (conditionsRebuilt)
        conditions.SelItemRange(false, 0, conditions.GetCount());
    ShowBareCaption(FormList::Conditions);
}

void ScreeningForm::ShowItemCaption(FormList l, int position)
{
    const std::optional<FormText> caption = captionOf(l);
    const ListBox &box = list(l);
    // Lists without a caption, and positions outside the list, such as -1 from GetCurSel, write
    // nothing.
    if (!caption || position < 0 || position >= box.GetCount())
        return;
    const Catalogue c = catalogueOf(l);
    const int index = m_model.indexOf(c, box.GetText(position));
    SetWindowText(*caption, Captions::itemCaption(c, index));
    // Measures and strategies also get the note for the same catalogue index.
    if (const std::optional<FormText> note = noteOf(l))
        SetWindowText(*note, Captions::itemNote(c, index));
}

void ScreeningForm::ShowBareCaption(FormList l)
{
    const QString bare = Captions::bareCaption(catalogueOf(l));
    const std::optional<FormText> caption = captionOf(l);
    // An empty bare caption leaves the caption as it was.
    if (caption && !bare.isEmpty())
        SetWindowText(*caption, bare);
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
    // Only the specific measures are rebuilt, from position 0; the measure caption is written
    // after the refresh so it is the last word.
    RefreshLists(-1, -1, -1, 0, -1, -1);
    ShowItemCaption(FormList::Measures, list(FormList::Measures).GetCurSel());
}

void ScreeningForm::OnSelchangeConditions()
{
    ShowItemCaption(FormList::Conditions, list(FormList::Conditions).GetCurSel());
}

void ScreeningForm::OnSelchangeStrategies()
{
    // Only strategies and contract terms are rebuilt; if nothing is selected GetCurSel gives -1
    // and nothing is rebuilt.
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
    // Specific measures have no handler, so a change there does nothing.
    switch (l) {
    case FormList::Goals:
        OnSelchangeGoals();
        break;
    case FormList::Objectives:
        OnSelchangeObjectives();
        break;
    case FormList::Measures:
        OnSelchangeMeasures();
        break;
    case FormList::SpecificMeasures:
        break;
    case FormList::Conditions:
        OnSelchangeConditions();
        break;
    case FormList::Strategies:
        OnSelchangeStrategies();
        break;
    case FormList::ContractTerms:
        OnSelchangeContractTerms();
        break;
    }
}

bool ScreeningForm::DeleteSelected(FormList l, bool precondition, const char *notice, ClearItem clear)
{
    ListBox &box = list(l);
    // Nothing is cleared and the modified flag is untouched when the notice is shown.
    if (!precondition || box.GetCount() == 0 || box.GetSelCount() < 1) {
        m_desktop.ShowNotice(QString::fromLatin1(notice));
        return false;
    }
    // Set before any deletion, as every path past here deletes at least one item.
    m_model.m_bModified = true;

    const Catalogue c = catalogueOf(l);
    // Sized to the catalogue's capacity, which is enough for every item the list can hold.
    std::vector<int> positions(static_cast<size_t>(capacity(c)));
    const int n = box.GetSelItems(capacity(c), positions.data());
    // Highest first, so that removing an item never moves one still to go.
    for (int k = n - 1; k >= 0; --k) {
        const int position = positions[static_cast<size_t>(k)];
        // A shown name that is not in the catalogue is still removed from the list, but clears no
        // cells.
        const int index = m_model.indexOf(c, box.GetText(position));
        if (index >= 0)
            clear(m_model, index);
        box.DeleteString(position);
    }
    // An emptied list shows its bare caption.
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
    // Restores the links of deleted goals too; the loop below clears their rows again.
    m_model.RestoreWorkingMatrix(Matrix::GoalObjective);
    // Deleted goals stay deleted: the goals list is not rebuilt, so a goal it
    // does not show keeps its row cleared.
    const ListBox &goals = list(FormList::Goals);
    for (int g = 0; g < kGoalCount; ++g) {
        // For example, with 3 of 5 goals still listed, the other 2 rows are cleared again.
        if (goals.FindString(0, m_model.name(Catalogue::Goals, g)) == ListBox::LB_ERR)
            m_model.m_work[Matrix::GoalObjective].clearRow(g);
    }
    // Goals are passed -1, so the goals list is not rebuilt.
    RefreshLists(-1, 0, 0, 0, 0, 0);
}

void ScreeningForm::OnResetMeasures()
{
    m_model.RestoreWorkingMatrix(Matrix::MeasureObjective);
    // Only the measures and specific measures depend on this matrix.
    RefreshLists(-1, -1, 0, 0, -1, -1);
}

void ScreeningForm::OnResetConditions()
{
    m_model.RestoreWorkingMatrix(Matrix::StrategyCondition);
    // Strategies are rebuilt too, as restored condition links change which strategies qualify.
    RefreshLists(-1, -1, -1, -1, 0, 0);
}

void ScreeningForm::UserClick(FormList l, int position)
{
    // The handler runs only when the list box reports a selection change.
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

/*
 * The form's lists, captions and notes, kept without widgets. The kFormLists table gives each list
 * its selection mode, its sort order and its selection-change handler, and the constructor builds
 * the list boxes from it. A user action goes to the ListBox first, and only a reported
 * notification runs the handler. Handlers and buttons edit the model's working matrices, then call
 * RefreshLists. RefreshLists asks a Screening which lists to rebuild and shows them, writes the
 * texts it returns and clears the condition links it chose. snapshot and restore capture and
 * reapply everything a user step can change.
 */
#include "screening/screeningform.h"

#include "formats/knowledgebasefolder.h"
#include "messages.h"
#include "screening/captions.h"

#include <QDir>

#include <optional>
#include <utility>
#include <vector>

namespace {

using Sel = ListBox::Selection;
using Ord = ListBox::Order;

// How one list of the form behaves; what it holds and the texts it goes
// with are the screening's (textsOf).
struct FormListRow {
    // The row's own list value; inFormListOrder checks it against the row's index.
    FormList list;
    // Passed with order to the ListBox constructor in makeLists; Single lists are driven with
    // SetCurSel, Multiple ones with SetSel.
    Sel selection;
    Ord order;
    void (ScreeningForm::*onSelchange)();  // none for the specific measures
};

// The seven lists, in FormList order.
constexpr std::array<FormListRow, kFormListCount> kFormLists = {{
    {FormList::Goals, Sel::Multiple, Ord::Unsorted, &ScreeningForm::OnSelchangeGoals},
    {FormList::Objectives, Sel::Multiple, Ord::Unsorted, &ScreeningForm::OnSelchangeObjectives},
    {FormList::Measures, Sel::Multiple, Ord::Unsorted, &ScreeningForm::OnSelchangeMeasures},
    {FormList::SpecificMeasures, Sel::Single, Ord::Sorted, nullptr},
    {FormList::Conditions, Sel::Multiple, Ord::Sorted, &ScreeningForm::OnSelchangeConditions},
    {FormList::Strategies, Sel::Single, Ord::Unsorted, &ScreeningForm::OnSelchangeStrategies},
    {FormList::ContractTerms, Sel::Single, Ord::Sorted, &ScreeningForm::OnSelchangeContractTerms},
}};

// Compile-time check that row i names FormList i, so rowOf and makeLists can index the table by
// the enum's value; moving a row breaks the build at the static_assert.
constexpr bool inFormListOrder()
{
    for (std::size_t i = 0; i < kFormLists.size(); ++i) {
        if (static_cast<std::size_t>(kFormLists[i].list) != i)
            return false;
    }
    return true;
}
static_assert(inFormListOrder(), "one row per list, in FormList order");

// Looks a row up by casting the enum to an index, which is only right because the static_assert
// holds.
const FormListRow &rowOf(FormList l)
{
    return kFormLists[static_cast<std::size_t>(l)];
}

// The pack expands to one ListBox per row, 0 to kFormListCount-1, so m_lists[i] gets row i's mode
// and order; for example, index 3 yields a Single, Sorted box for the specific measures.
template <std::size_t... L>
std::array<ListBox, kFormListCount> makeLists(std::index_sequence<L...>)
{
    return {{ListBox(kFormLists[L].selection, kFormLists[L].order)...}};
}

}  // namespace

// Each text starts as its caption template, read as Latin-1, until a refresh or caption call
// writes it.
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
    return textsOf(l).catalogue;
}

bool ScreeningForm::Snapshot::operator==(const Snapshot &other) const
{
    return modified == other.modified && texts == other.texts && lists == other.lists && work == other.work;
}

ScreeningForm::Snapshot ScreeningForm::snapshot() const
{
    // Copies the working matrices, the list boxes with their selections, the texts and the model's
    // modified flag as they stand.
    return Snapshot{m_model.workingMatrices(), m_lists, m_texts, m_model.isModified()};
}

// The working matrices go back first, then each list by index, then the texts; the flag comes from
// the argument, not from the snapshot.
void ScreeningForm::restore(const Snapshot &snapshot, bool modified)
{
    m_model.setWorkingMatrices(snapshot.work);
    for (std::size_t l = 0; l < m_lists.size(); ++l)
        m_lists[l].restoreFrom(snapshot.lists[l]);
    m_texts = snapshot.texts;
    m_model.setModified(modified);
}

void ScreeningForm::OnInitialUpdate(const QString &directory)
{
    // The loaders report their own failures; start-up goes on with whatever
    // they left, as the lists can show an empty or partial knowledge base.
    m_knowledgeBaseFolder = QDir(directory).absolutePath();
    // The folder is kept even when loading fails, and the failure is recorded for
    // knowledgeBaseMissing.
    m_knowledgeBaseMissing = !LoadKnowledgeBase(m_model, m_desktop, directory).loaded();
    // Working matrices start as copies of the loaded ones, so the first refresh lists the whole
    // knowledge base.
    m_model.RestoreWorkingMatrices();
    startScreening(false);
}

void ScreeningForm::startScreening(bool modified)
{
    // The flag is written last, after the refresh has made its changes to the model.
    RefreshLists(RefreshArguments::everyList());
    m_model.setModified(modified);
}

void ScreeningForm::markSaved()
{
    m_model.setModified(false);
}

void ScreeningForm::RefreshLists(const RefreshArguments &arguments)
{
    // Three lists as they stand before anything is rebuilt, for the Screening to read.
    const ListsBefore before{&list(FormList::Objectives), &list(FormList::Measures), &list(FormList::Strategies)};
    const Screening screening(m_model, m_model.workingMatrices(), arguments, before);
    // Only lists for which the screening returns a value are redrawn; the others keep their
    // contents and selection.
    for (int l = 0; l < kFormListCount; ++l) {
        if (const std::optional<RebuiltList> &rebuilt = screening.list(static_cast<FormList>(l)))
            ShowRebuiltList(static_cast<FormList>(l), *rebuilt);
    }
    setTexts(screening.texts());
    // Condition links are cleared after the lists and texts are shown, and the deselection comes
    // last of all.
    ClearConditionLinks(screening, m_model);
    FinishRefresh(screening);
}

// Replaces the box's contents with the names of the screening's catalogue indices, in its order;
// for example, items {4, 1} with position 0 show two names and select the first.
void ScreeningForm::ShowRebuiltList(FormList l, const RebuiltList &rebuilt)
{
    ListBox &box = list(l);
    const Catalogue c = catalogueOf(l);
    box.ResetContent();
    for (int item : rebuilt.items)
        box.AddString(m_model.name(c, item));
    // A negative position leaves the freshly filled list with nothing selected.
    if (rebuilt.position < 0)
        return;
    if (box.selection() == Sel::Multiple)
        box.SetSel(rebuilt.position, true);
    else
        box.SetCurSel(rebuilt.position);
}

void ScreeningForm::FinishRefresh(const Screening &screening)
{
    // A goal or objective list rebuilt with position -1 already has nothing selected, so it is
    // left alone.
    for (FormList l : {FormList::Goals, FormList::Objectives, FormList::Conditions}) {
        const std::optional<RebuiltList> &rebuilt = screening.list(l);
        // The conditions are deselected whenever rebuilt; an empty list
        // ignores it.
        if (rebuilt && (rebuilt->position >= 0 || l == FormList::Conditions))
            list(l).SelItemRange(false, 0, list(l).GetCount());
    }
}

void ScreeningForm::ShowItemCaption(FormList l, int position)
{
    const ListBox &box = list(l);
    // A position of -1, which is what GetCurSel gives when nothing is selected, or one past the
    // end, leaves every text unchanged.
    if (position < 0 || position >= box.GetCount())
        return;
    FormTexts texts;
    // The item is found by its shown name in the list's catalogue; WriteFocusTexts fills only the
    // texts that belong to that focus.
    WriteFocusTexts(l, m_model.indexOf(catalogueOf(l), box.GetText(position)), texts);
    setTexts(texts);
}

void ScreeningForm::ShowBareCaption(FormList l)
{
    FormTexts texts;
    // No item in focus, so the texts written are the list's bare ones.
    WriteFocusTexts(l, std::nullopt, texts);
    setTexts(texts);
}

void ScreeningForm::setTexts(const FormTexts &texts)
{
    // Entries left empty in texts are skipped, so those texts keep what they had.
    for (int t = 0; t < kFormTextCount; ++t) {
        if (const std::optional<QString> &text = texts[static_cast<std::size_t>(t)])
            setText(static_cast<FormText>(t), *text);
    }
}

void ScreeningForm::OnSelchangeGoals()
{
    // The goals' selection matters only to Delete.
}

void ScreeningForm::OnSelchangeObjectives()
{
    // In a multiple-selection list GetCurSel is the caret, and the caption follows it.
    ShowItemCaption(FormList::Objectives, list(FormList::Objectives).GetCurSel());
}

void ScreeningForm::OnSelchangeMeasures()
{
    // Only the specific measures are rebuilt for the new measure; the caption comes afterwards, so
    // it replaces anything the refresh wrote to the same texts.
    RefreshLists(RefreshArguments::noList().specificMeasuresAt(0));
    ShowItemCaption(FormList::Measures, list(FormList::Measures).GetCurSel());
}

void ScreeningForm::OnSelchangeConditions()
{
    ShowItemCaption(FormList::Conditions, list(FormList::Conditions).GetCurSel());
}

void ScreeningForm::OnSelchangeStrategies()
{
    // Rebuilds from the strategy now under the caret.
    RefreshLists(RefreshArguments::noList().strategiesAt(list(FormList::Strategies).GetCurSel()));
}

void ScreeningForm::OnSelchangeContractTerms()
{
    const ListBox &terms = list(FormList::ContractTerms);
    // With no contract terms there is no item to caption.
    if (terms.GetCount() == 0)
        return;
    ShowItemCaption(FormList::ContractTerms, terms.GetCurSel());
}

void ScreeningForm::OnSelchange(FormList l)
{
    // The member pointer from the table is called on this form; a null pointer, as in the specific
    // measures' row, does nothing.
    if (const auto handler = rowOf(l).onSelchange)
        (this->*handler)();
}

bool ScreeningForm::DeleteSelected(FormList l, bool precondition, const char *notice, ClearItem clear)
{
    ListBox &box = list(l);
    // A failed precondition, an empty list or no selection shows the notice and leaves the model
    // untouched, including its modified flag.
    if (!precondition || box.GetCount() == 0 || box.GetSelCount() < 1) {
        m_desktop.ShowNotice(Messages::text(notice));
        return false;
    }
    m_model.setModified(true);

    const Catalogue c = catalogueOf(l);
    // Sized to the catalogue's capacity, so it can hold every item the list could show.
    std::vector<int> positions(static_cast<size_t>(capacity(c)));
    const int n = box.GetSelItems(capacity(c), positions.data());
    // Highest first, so that removing an item never moves one still to go.
    for (int k = n - 1; k >= 0; --k) {
        const int position = positions[static_cast<size_t>(k)];
        // The catalogue index is found by the shown name; a name not found still leaves the list
        // but clears no cells.
        const int index = m_model.indexOf(c, box.GetText(position));
        if (index >= 0)
            clear(m_model, index);
        box.DeleteString(position);
    }
    // Once the list is empty, its caption goes back to the bare text.
    if (box.GetCount() == 0)
        ShowBareCaption(l);
    return true;
}

void ScreeningForm::OnDeleteGoals()
{
    const bool deleted = DeleteSelected(FormList::Goals, true, Messages::kNoGoalsSelected,
                                        [](ScreeningModel &m, int i) { m.clearWorkingRow(Matrix::GoalObjective, i); });
    if (deleted)
        RefreshLists(RefreshArguments::everyList());
}

void ScreeningForm::OnDeleteObjectives()
{
    const bool deleted =
        DeleteSelected(FormList::Objectives, list(FormList::Goals).GetCount() > 0, Messages::kNoObjectivesSelected,
                       [](ScreeningModel &m, int i) { m.clearWorkingColumn(Matrix::GoalObjective, i); });
    if (deleted)
        RefreshLists(RefreshArguments::everyList().goalsAt(list(FormList::Goals).GetCurSel()));
}

void ScreeningForm::OnDeleteMeasures()
{
    const bool deleted =
        DeleteSelected(FormList::Measures, true, Messages::kNoMeasuresSelected,
                       [](ScreeningModel &m, int i) { m.clearWorkingRow(Matrix::MeasureObjective, i); });
    // Only the measures and specific measures depend on the measure-objective links.
    if (deleted)
        RefreshLists(RefreshArguments::noList().measuresAt(0).specificMeasuresAt(0));
}

void ScreeningForm::OnDeleteConditions()
{
    const bool deleted =
        DeleteSelected(FormList::Conditions, true, Messages::kNoConditionsSelected,
                       [](ScreeningModel &m, int i) { m.clearWorkingColumn(Matrix::StrategyCondition, i); });
    if (deleted)
        RefreshLists(RefreshArguments::noList().conditionsAt(0).strategiesAt(list(FormList::Strategies).GetCurSel()));
}

void ScreeningForm::OnResetObjectives()
{
    // Restores the base links of every goal, including deleted ones, before the loop below clears
    // those again.
    m_model.RestoreWorkingMatrix(Matrix::GoalObjective);
    // Deleted goals stay deleted: the goals list is not rebuilt, so a goal it
    // does not show keeps its row cleared.
    const ListBox &goals = list(FormList::Goals);
    for (int g = 0; g < kGoalCount; ++g) {
        // For example, if 3 of 5 goals are still listed, the rows of the other 2 are cleared again
        // after the restore.
        if (goals.FindString(0, m_model.name(Catalogue::Goals, g)) == ListBox::LB_ERR)
            m_model.clearWorkingRow(Matrix::GoalObjective, g);
    }
    RefreshLists(RefreshArguments::everyList().leavingGoals());
}

void ScreeningForm::OnResetMeasures()
{
    m_model.RestoreWorkingMatrix(Matrix::MeasureObjective);
    // Restoring the measure links rebuilds only the measures and specific measures, from their
    // starts.
    RefreshLists(RefreshArguments::noList().measuresAt(0).specificMeasuresAt(0));
}

void ScreeningForm::OnResetConditions()
{
    m_model.RestoreWorkingMatrix(Matrix::StrategyCondition);
    // Both conditions and strategies are rebuilt from their starts, as restored condition links
    // can change which strategies are listed.
    RefreshLists(RefreshArguments::noList().conditionsAt(0).strategiesAt(0));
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

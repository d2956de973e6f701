#pragma once

#include "desktop.h"
#include "model/screeningmodel.h"
#include "screening/listbox.h"

#include <QString>

#include <array>

// The seven lists of the screening form, in the order the form declares them.
enum class FormList { Goals, Objectives, Measures, SpecificMeasures, Conditions, Strategies, ContractTerms };
inline constexpr int kFormListCount = 7;

// The five captions and two notes that the screening logic writes.
enum class FormText {
    ObjectivesCaption,
    MeasuresCaption,
    ConditionsCaption,
    StrategiesCaption,
    ContractTermsCaption,
    MeasuresNote,
    StrategiesNote,
};
inline constexpr int kFormTextCount = 7;

// The screening form without widgets: it owns the model, the seven lists and
// the captions and notes, and carries every handler of the form. A view
// renders its state and forwards the user's actions; anything that needs a
// person or the desktop goes through Desktop.
class ScreeningForm
{
public:
    explicit ScreeningForm(Desktop &desktop);

    ScreeningModel &model() { return m_model; }
    const ScreeningModel &model() const { return m_model; }
    ListBox &list(FormList l) { return m_lists[static_cast<std::size_t>(l)]; }
    const ListBox &list(FormList l) const { return m_lists[static_cast<std::size_t>(l)]; }
    const QString &text(FormText t) const { return m_texts[static_cast<std::size_t>(t)]; }
    void setText(FormText t, const QString &text) { m_texts[static_cast<std::size_t>(t)] = text; }

    // Start-up: loads the knowledge base of the directory (paras.txt and
    // matrices.txt), copies it to the working matrices, fills the lists and
    // clears m_bModified. Loader messages go to the desktop.
    void OnInitialUpdate(const QString &directory = QStringLiteral("."));
    // The absolute path of the directory the knowledge base was loaded from.
    const QString &knowledgeBaseFolder() const { return m_knowledgeBaseFolder; }

    void RefreshLists(int goalSel, int objectiveSel, int measureSel, int specificSel, int conditionSel,
                      int strategySel);
    void ShowItemCaption(FormList l, int position);
    void ShowBareCaption(FormList l);

    // Selection changes.
    void OnSelchangeGoals();
    void OnSelchangeObjectives();
    void OnSelchangeMeasures();
    void OnSelchangeConditions();
    void OnSelchangeStrategies();
    void OnSelchangeContractTerms();
    // Runs the selection-change handler of a list (none for the specific
    // measures).
    void OnSelchange(FormList l);

    // Buttons.
    void OnDeleteGoals();
    void OnDeleteObjectives();
    void OnDeleteMeasures();
    void OnDeleteConditions();
    void OnResetObjectives();
    void OnResetMeasures();
    void OnResetConditions();

    // The user's hand on a list: the list-box action, then the handler when a
    // notification is due.
    void UserClick(FormList l, int position);
    void UserArrow(FormList l, int step);
    void UserSpace(FormList l);

    // The catalogue whose names a list holds.
    static Catalogue catalogueOf(FormList l);

    // Everything the user's steps change: the working matrices, the seven
    // lists with their selections and carets, the captions and notes, and
    // m_bModified. The catalogues and base matrices stay as loaded.
    struct Snapshot {
        MatrixSet work;
        std::array<ListBox, kFormListCount> lists;
        std::array<QString, kFormTextCount> texts;
        bool modified;

        bool operator==(const Snapshot &other) const;
        bool operator!=(const Snapshot &other) const { return !(*this == other); }
    };
    Snapshot snapshot() const;
    // Puts the form back as the snapshot was taken. Every list counts as
    // changed, so that a view shows it anew.
    void restore(const Snapshot &snapshot);

private:
    // The stages of RefreshLists, in the order they run; each rebuilds its
    // list from the working matrices and what the stages before it listed.
    // Those that select return the clamped position, -1 for an empty list.
    int ListLinkedGoals(int goalSel);
    int ListLinkedObjectives(int objectiveSel);
    void ListMeasuresOfListedObjectives(int measureSel);
    void ListSpecificMeasuresOfCaretMeasure(int specificSel);
    void SuggestStrategies(int strategySel);
    void ListConditionsOfSuggestedStrategies(int conditionSel);
    void ListContractTermsOfSelectedStrategy();
    // Leaves no goal, objective or condition selected where a stage selected
    // one only to place the caret, and shows the two bare captions.
    void FinishRefresh(int goalCaret, int objectiveCaret, bool conditionsRebuilt);

    // Clears the working cells of one deleted item, by catalogue index.
    using ClearItem = void (*)(ScreeningModel &model, int index);
    // The common steps of the four Delete buttons; false when the
    // precondition failed and nothing was deleted.
    bool DeleteSelected(FormList l, bool precondition, const char *notice, ClearItem clear);

    Desktop &m_desktop;
    ScreeningModel m_model;
    std::array<ListBox, kFormListCount> m_lists;
    std::array<QString, kFormTextCount> m_texts;
    QString m_knowledgeBaseFolder;
};

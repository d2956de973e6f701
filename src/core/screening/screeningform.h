#pragma once

#include "desktop.h"
#include "model/screeningmodel.h"
#include "screening/listbox.h"
#include "screening/screening.h"

#include <QString>

#include <array>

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
    // Writes the texts given; the others stay.
    void setTexts(const FormTexts &texts);

    // Start-up: loads the knowledge base of the directory (paras.txt and
    // matrices.txt), copies it to the working matrices, fills the lists and
    // starts the screening unmodified. Loader messages go to the desktop.
    void OnInitialUpdate(const QString &directory = QStringLiteral("."));
    // The absolute path of the directory the knowledge base was loaded from.
    const QString &knowledgeBaseFolder() const { return m_knowledgeBaseFolder; }
    // Whether the start-up's loading of the knowledge base failed, so that
    // the lists show none or part of it.
    bool knowledgeBaseMissing() const { return m_knowledgeBaseMissing; }

    // A screening that starts from the working matrices as they stand now:
    // the lists are filled afresh, and the modified flag says whether it
    // holds deletions that no project file has (RESTART, New and Open start
    // unmodified, a screening recovered after a crash modified). The form is
    // the one writer of the flag: the commands ask it through these two.
    void startScreening(bool modified);
    // Saved to a project file: nothing is unsaved any more.
    void markSaved();

    // Applies the screening of the working matrices for these arguments
    // (Screening): fills the lists it rebuilds, writes its texts and, its one
    // write to the model, clears the condition links it decides to clear.
    void RefreshLists(const RefreshArguments &arguments);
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
    // the modified flag. The catalogues and base matrices stay as loaded.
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
    void restore(const Snapshot &snapshot) { restore(snapshot, snapshot.modified); }
    // The same with the modified flag given: Undo and Redo set it by what was
    // saved since the snapshot was taken.
    void restore(const Snapshot &snapshot, bool modified);

private:
    // Fills a list as the screening rebuilt it and makes its selection.
    void ShowRebuiltList(FormList l, const RebuiltList &rebuilt);
    // Leaves no goal, objective or condition selected where the refresh
    // selected one only to place the caret.
    void FinishRefresh(const Screening &screening);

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
    bool m_knowledgeBaseMissing = false;
};

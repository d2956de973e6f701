// Undo and Redo in the window: their keys wherever the keyboard is, the
// view showing the form put back, the save prompts following the flag put
// back; the Delete key in the lists; and a project file dropped on the
// window.

#include "guitestfixture.h"

#include "dropscript.h"
#include "formlistwidget.h"
#include "formtemplate.h"
#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "screeninghistory.h"
#include "scripteddesktop.h"
#include "statictext.h"

#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// Each entry in the scripted log for a question is the question's text prefixed with "question: ".
const QString kExitQuestion = QStringLiteral("question: ") + QString::fromLatin1(Messages::kSaveBeforeExitQuestion);
const QString kSaveQuestion = QStringLiteral("question: ") + QString::fromLatin1(Messages::kSaveProjectQuestion);

class UndoTest : public GuiTest
{
protected:
    void startActive()
    {
        // Key shortcuts delivered through QTest need an active window, so start-up waits until the
        // frame is active.
        start(everyMeasureListed());
        frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    }

    void clickItem(FormList l, int position)
    {
        FormListWidget *list = listWidget(l);
        // This is a real mouse click at the centre of the item, in viewport coordinates, so it
        // goes through the widget's own selection handling.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->itemRect(position).center());
    }

    void pushButton(int number) { QTest::mouseClick(view()->button(number), Qt::LeftButton); }

    QAction *undoItem() const { return frame()->command(QStringLiteral("ID_EDIT_UNDO")); }
    QAction *redoItem() const { return frame()->command(QStringLiteral("ID_EDIT_REDO")); }

    // What the window shows: every list widget's items as the form holds
    // them and its scroll range, and every caption and note.
    void expectViewShowsForm()
    {
        for (int l = 0; l < kFormListCount; ++l) {
            const FormListWidget *list = listWidget(static_cast<FormList>(l));
            // After undo or redo, the widget must still refer to the very list object the form
            // holds, not a replacement.
            EXPECT_EQ(&list->listBox(), &form().list(static_cast<FormList>(l)));
            // For example, 12 items with 8 visible rows give a maximum of 4, and 5 items give 0.
            EXPECT_EQ(list->verticalScrollBar()->maximum(),
                      std::max(0, list->listBox().GetCount() - list->visibleRows()));
        }
        for (int t = 0; t < kFormTextCount; ++t)
            EXPECT_EQ(view()->textLabel(static_cast<FormText>(t))->text(), form().text(static_cast<FormText>(t)));
    }
};

// Every key of Undo and of Redo, pressed in a list and on a button.
TEST_F(UndoTest, UndoAndRedoKeysWorkWhereverTheKeyboardIs)
{
    startActive();
    QList<QKeySequence> undoKeys = undoItem()->shortcuts();
    const QList<QKeySequence> redoKeys = redoItem()->shortcuts();
    // Both the Ctrl+Z and Alt+Backspace bindings must be present.
    ASSERT_TRUE(undoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    ASSERT_TRUE(undoKeys.contains(QKeySequence(Qt::ALT | Qt::Key_Backspace)));
    ASSERT_FALSE(redoKeys.isEmpty());

    // fresh is taken before the click and beforeDelete after it, so the two differ only in the
    // selection.
    const QString fresh = describe(form());
    clickItem(FormList::Goals, 0);
    const QString beforeDelete = describe(form());
    pushButton(IDC_DELETE_GOALS);
    const QString afterDelete = describe(form());
    ASSERT_NE(afterDelete, beforeDelete);
    EXPECT_EQ(undoItem()->text(), QStringLiteral("&Undo Delete Goals"));
    EXPECT_FALSE(redoItem()->isEnabled());

    // A list and a button are used as targets, so the shortcuts must work whichever kind of widget
    // has focus.
    for (QWidget *target : {static_cast<QWidget *>(listWidget(FormList::Measures)),
                            static_cast<QWidget *>(view()->button(IDC_RESET_OBJECTIVES))}) {
        // Each pair undoes and then redoes, which leaves the form at afterDelete for the next
        // pair, across every undo key, every redo key and both targets.
        for (const QKeySequence &undo : undoKeys) {
            for (const QKeySequence &redo : redoKeys) {
                SCOPED_TRACE(target->objectName().toStdString() + " " + undo.toString().toStdString() + " then " +
                             redo.toString().toStdString());
                target->setFocus();
                QTest::keySequence(target, undo);
                EXPECT_EQ(describe(form()), beforeDelete);
                // Undo puts the modified flag back to its state before the delete, which is clear.
                EXPECT_FALSE(form().model().isModified());
                EXPECT_EQ(redoItem()->text(), QStringLiteral("&Redo Delete Goals"));
                expectViewShowsForm();
                QTest::keySequence(target, redo);
                EXPECT_EQ(describe(form()), afterDelete);
                EXPECT_TRUE(form().model().isModified());
                expectViewShowsForm();
            }
        }
    }
    // With nothing left to take back the keys do nothing.
    QTest::keySequence(listWidget(FormList::Goals), undoKeys.first());
    EXPECT_FALSE(undoItem()->isEnabled());
    EXPECT_EQ(undoItem()->text(), QStringLiteral("&Undo"));
    // The second press finds nothing to undo and must leave the form as it is.
    QTest::keySequence(listWidget(FormList::Goals), undoKeys.first());
    EXPECT_EQ(describe(form()), beforeDelete);
    EXPECT_NE(describe(form()), fresh);  // the click is no step
    // None of these keys raised a notice or a question.
    EXPECT_TRUE(script.log().isEmpty());
}

// The prompts of RESTART, New and Exit ask exactly when the flag put back is
// set.
struct PromptCase {
    const char *name;
    std::function<void(UndoTest &)> steps;
    // Whether RESTART, New and Exit should ask to save after the steps have run.
    bool asks;
};

class PromptTest : public UndoTest, public ::testing::WithParamInterface<PromptCase>
{
public:
    // Clicking the first goal and pressing the Delete button makes one undoable step.
    void deleteFirstGoal()
    {
        clickItem(FormList::Goals, 0);
        pushButton(IDC_DELETE_GOALS);
    }
    void save()
    {
        // Each save types a new name, so the first save is "saved 1" and the second "saved 2".
        script.typeFileName(QStringLiteral("saved %1").arg(++m_saves));
        frame()->command(QStringLiteral("ID_FILE_SAVE"))->trigger();
    }
    void undo() { undoItem()->trigger(); }
    void redo() { redoItem()->trigger(); }

private:
    int m_saves = 0;
};

TEST_P(PromptTest, AskExactlyWhenTheFlagPutBackIsSet)
{
    const PromptCase &c = GetParam();
    // Each command gets a freshly started program, and the same steps are replayed before it.
    for (const char *command : {"ID_APP_EXIT", "ID_FILE_NEW", "RESTART"}) {
        SCOPED_TRACE(command);
        start();
        c.steps(*this);
        // This drops what the steps logged, so the comparison below sees only what the command
        // itself asks.
        script.forget();
        // RESTART is a button on the form rather than a menu command.
        if (std::string(command) == "RESTART")
            pushButton(IDC_RESTART);
        else
            frame()->command(QString::fromLatin1(command))->trigger();
        // Exit asks its own question, while New and RESTART share the save-project question.
        const QString question = std::string(command) == "ID_APP_EXIT" ? kExitQuestion : kSaveQuestion;
        EXPECT_EQ(script.log(), c.asks ? QStringList{question} : QStringList{});
    }
}

INSTANTIATE_TEST_SUITE_P(AfterUndoAndRedo, PromptTest,
                         ::testing::Values(PromptCase{"DeletionTakenBack",
                                                      [](UndoTest &t) {
                                                          // The steps receive an UndoTest reference, so they
                                                          // cast back to PromptTest to reach its helpers.
                                                          auto &p = static_cast<PromptTest &>(t);
                                                          p.deleteFirstGoal();
                                                          // Undo brings the form back to the unmodified start,
                                                          // so nothing is asked.
                                                          p.undo();
                                                      },
                                                      false},
                                           PromptCase{"DeletionDoneAgain",
                                                      [](UndoTest &t) {
                                                          auto &p = static_cast<PromptTest &>(t);
                                                          p.deleteFirstGoal();
                                                          p.undo();
                                                          // Redo makes the form modified again, so the command
                                                          // asks.
                                                          p.redo();
                                                      },
                                                      true},
                                           PromptCase{"SavedThenTakenBack",
                                                      [](UndoTest &t) {
                                                          auto &p = static_cast<PromptTest &>(t);
                                                          p.deleteFirstGoal();
                                                          p.save();
                                                          // The saved file holds the form after the delete, so
                                                          // undoing past the save makes the form differ from
                                                          // it and sets the flag.
                                                          p.undo();
                                                      },
                                                      true},
                                           PromptCase{"SavedThenTakenBackAndDoneAgain",
                                                      [](UndoTest &t) {
                                                          auto &p = static_cast<PromptTest &>(t);
                                                          p.deleteFirstGoal();
                                                          p.save();
                                                          p.undo();
                                                          // Redo brings the form back to what was saved, so
                                                          // the flag is clear and nothing is asked.
                                                          p.redo();
                                                      },
                                                      false}),
                         [](const ::testing::TestParamInfo<PromptCase> &info) { return std::string(info.param.name); });

// The Delete key in each of the four lists that take several items.
struct DeleteKeyCase {
    const char *name;
    FormList list;
    // The ScreeningForm handler behind the button under the list, run on a twin form to produce
    // the expected result.
    void (ScreeningForm::*button)();
    // The name Undo gives the step, as in "&Undo Delete Goals".
    const char *step;
    const char *notice;
};

class DeleteKeyTest : public UndoTest, public ::testing::WithParamInterface<DeleteKeyCase>
{
};

TEST_P(DeleteKeyTest, DoesWhatTheDeleteButtonUnderTheListDoes)
{
    const DeleteKeyCase &c = GetParam();
    startActive();
    FormListWidget *list = listWidget(c.list);
    list->setFocus();

    // Nothing selected: the button's notice, and no step.
    QTest::keyClick(list, Qt::Key_Delete);
    // With nothing selected, the key gives the same notice the button gives and records no step.
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("notice: ") + QString::fromLatin1(c.notice)});
    EXPECT_FALSE(undoItem()->isEnabled());

    clickItem(c.list, 0);
    clickItem(c.list, 1);
    // The twin form is driven directly, on its own scripted desktop, with the same two clicks and
    // the button's handler, so the expected state does not depend on the key path.
    ScriptedDesktop quiet;
    ScreeningForm twin(quiet);
    twin.OnInitialUpdate(QStringLiteral("."));
    twin.UserClick(c.list, 0);
    twin.UserClick(c.list, 1);
    (twin.*c.button)();

    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(describe(form()), describe(twin));
    // Besides the description, the working blocks must match byte for byte.
    EXPECT_EQ(form().model().workingBlock(), twin.model().workingBlock());
    EXPECT_TRUE(form().model().isModified());
    // Focus must stay on the list after the deletion.
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(undoItem()->text(), QStringLiteral("&Undo ") + QString::fromLatin1(c.step));
    expectViewShowsForm();
}

INSTANTIATE_TEST_SUITE_P(
    MultipleSelectionLists, DeleteKeyTest,
    ::testing::Values(DeleteKeyCase{"Goals", FormList::Goals, &ScreeningForm::OnDeleteGoals, "Delete Goals",
                                    Messages::kNoGoalsSelected},
                      DeleteKeyCase{"Objectives", FormList::Objectives, &ScreeningForm::OnDeleteObjectives,
                                    "Delete Objectives", Messages::kNoObjectivesSelected},
                      DeleteKeyCase{"Measures", FormList::Measures, &ScreeningForm::OnDeleteMeasures,
                                    "Delete Performance Measures", Messages::kNoMeasuresSelected},
                      DeleteKeyCase{"Conditions", FormList::Conditions, &ScreeningForm::OnDeleteConditions,
                                    "Delete Organizational Conditions", Messages::kNoConditionsSelected}),
    [](const ::testing::TestParamInfo<DeleteKeyCase> &info) { return std::string(info.param.name); });

// Lists with no delete button ignore the key: the form does not change, no notice appears and no
// undo step is recorded.
TEST_F(UndoTest, TheDeleteKeyDoesNothingInTheListsWithoutADeleteButton)
{
    startActive();
    const QString before = describe(form());
    for (FormList l : {FormList::SpecificMeasures, FormList::Strategies, FormList::ContractTerms}) {
        listWidget(l)->setFocus();
        QTest::keyClick(listWidget(l), Qt::Key_Delete);
    }
    EXPECT_EQ(describe(form()), before);
    EXPECT_TRUE(script.log().isEmpty());
    EXPECT_FALSE(undoItem()->isEnabled());
}

// A drop takes exactly one local project file and opens it as Open Project
// does: a step, refused with Open's message when it is no project.
TEST_F(UndoTest, AProjectFileDroppedOnTheWindowOpensAsOpenProjectDoes)
{
    startActive();
    // All files are filled with kMatrixSetBytes zero bytes, except short.dtt, which keeps only 100
    // of them and so cannot be read.
    const QByteArray matrices(kMatrixSetBytes, '\0');
    // The uppercase suffix is accepted later in the test, so the suffix check ignores case.
    writeFile(path(QStringLiteral("screening.DTT")), matrices);
    writeFile(path(QStringLiteral("other.dtt")), matrices);
    writeFile(path(QStringLiteral("notes.txt")), matrices);
    writeFile(path(QStringLiteral("short.dtt")), matrices.left(100));
    const QString fresh = describe(form());

    struct Refused {
        const char *label;
        QList<QUrl> urls;
    };
    // The cases are a wrong suffix, two files, a remote URL and an empty list. Each drop must be
    // rejected and leave the form unchanged.
    const Refused refused[] = {
        {"not a project's name", {QUrl::fromLocalFile(path(QStringLiteral("notes.txt")))}},
        {"two files",
         {QUrl::fromLocalFile(path(QStringLiteral("screening.DTT"))),
          QUrl::fromLocalFile(path(QStringLiteral("other.dtt")))}},
        {"not a local file", {QUrl(QStringLiteral("https://quendrel.org/screening.dtt"))}},
        {"nothing", {}},
    };
    for (const Refused &r : refused) {
        EXPECT_FALSE(dropOnWindow(frame(), r.urls)) << r.label;
        EXPECT_EQ(describe(form()), fresh) << r.label;
    }

    // A file with a project's name is taken even though reading it fails. It gives Open's notice
    // and records no step.
    EXPECT_TRUE(dropOnWindow(frame(), {QUrl::fromLocalFile(path(QStringLiteral("short.dtt")))}));
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileReadFailed)});
    EXPECT_FALSE(undoItem()->isEnabled());

    // The form is edited first, so that undoing the open has unsaved work to bring back.
    clickItem(FormList::Goals, 0);
    pushButton(IDC_DELETE_GOALS);
    const QString edited = describe(form());
    EXPECT_TRUE(dropOnWindow(frame(), {QUrl::fromLocalFile(path(QStringLiteral("screening.DTT")))}));
    // The opened file's bytes become the working block, and the modified flag is clear.
    EXPECT_EQ(form().model().workingBlock(), matrices);
    EXPECT_FALSE(form().model().isModified());
    expectViewShowsForm();
    EXPECT_EQ(undoItem()->text(), QStringLiteral("&Undo Open Project"));
    undoItem()->trigger();
    // Undoing the open restores the edited form together with its modified flag.
    EXPECT_EQ(describe(form()), edited);
    EXPECT_TRUE(form().model().isModified());
    // The only log entry is still the read-failure notice, so opening over unsaved changes did not
    // ask to save.
    EXPECT_EQ(script.log().size(), 1);  // asked nothing
}

}  // namespace

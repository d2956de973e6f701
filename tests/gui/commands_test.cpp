// The menu commands and accelerators, the save prompts of RESTART, New, Exit
// and the close box, and the reports and the explanation of the suggestions
// opened in the text viewer.

#include "guitestfixture.h"

#include "accessibilityrecorder.h"

#include "formats/projectfile.h"
#include "formlistwidget.h"
#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "qtdesktop.h"
#include "reports/screeningreport.h"
#include "reports/suggestionexplanation.h"
#include "savepromptcases.h"
#include "scripteddesktop.h"
#include "statictext.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <tuple>

namespace {

const QString &kSaveQuestion = SavePrompts::kSaveProjectQuestion;
const QString &kExitQuestion = SavePrompts::kExitQuestion;
const QString &kProjectDialog = SavePrompts::kProjectDialog;
const QString kOpenDialog = QStringLiteral("open: Path Files (*.dtt)");
const QString &kSaved = SavePrompts::kSaved;

// How run gives a command: through its menu action, by its Ctrl accelerator typed into the goals
// list, or by clicking the form's RESTART button, which ignores the command's name.
enum class Trigger { Menu, Accelerator, RestartButton };

class CommandTest : public GuiTest
{
protected:
    // The accelerator path first activates the window and puts focus in the goals list, because
    // shortcuts reach only the active window.
    void run(const char *command, Trigger how)
    {
        switch (how) {
        case Trigger::Menu:
            frame()->command(QString::fromLatin1(command))->trigger();
            break;
        case Trigger::Accelerator: {
            frame()->activateWindow();
            // An ASSERT inside this void helper returns only from run. The calling test goes on
            // after a failure here.
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
            listWidget(FormList::Goals)->setFocus();
            const QString name = QString::fromLatin1(command);
            // Only New and Open have their own keys. "ID_FILE_OPEN" gives Ctrl+O, while
            // "ID_FILE_SAVE" and every other name give Ctrl+S.
            const Qt::Key key = name == QStringLiteral("ID_FILE_NEW")    ? Qt::Key_N
                                : name == QStringLiteral("ID_FILE_OPEN") ? Qt::Key_O
                                                                         : Qt::Key_S;
            QTest::keyClick(listWidget(FormList::Goals), key, Qt::ControlModifier);
            break;
        }
        case Trigger::RestartButton:
            QTest::mouseClick(view()->button(IDC_RESTART), Qt::LeftButton);
            break;
        }
    }

    // Deletes the first goal through the form, as the user would: unsaved
    // deletions.
    void deleteFirstGoal()
    {
        // The first goal is selected before Delete is clicked. The model must then report unsaved
        // changes, or no save question would come.
        clickFirst(FormList::Goals);
        QTest::mouseClick(view()->button(IDC_DELETE_GOALS), Qt::LeftButton);
        ASSERT_TRUE(form().model().isModified());
    }

    void clickFirst(FormList l)
    {
        FormListWidget *list = listWidget(l);
        // The click goes to the centre of row 0's rectangle inside the viewport, which is the
        // widget that receives mouse events for the list's items.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->itemRect(0).center());
    }

    // The form as the start-up left it.
    QString freshForm()
    {
        // A second form, built on its own ScriptedDesktop and initialised from the current folder,
        // gives the description that a restarted or renewed form is compared with.
        ScriptedDesktop quiet;
        ScreeningForm fresh(quiet);
        fresh.OnInitialUpdate(QStringLiteral("."));
        return describe(fresh);
    }
};

TEST_F(CommandTest, MenusHoldTheCommandsInOrderWithoutShortcutHints)
{
    start();
    const QList<QAction *> menus = frame()->menuBar()->actions();
    // There are exactly four menus, and their order and texts, including the missing ampersand on
    // Project, are fixed.
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Project"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("&View"));
    EXPECT_EQ(menus[3]->text(), QStringLiteral("&Help"));

    QStringList project;
    // Separators are written as "-" so that their places count in the order. Every real item must
    // be enabled and have no shortcut.
    for (QAction *item : menus[0]->menu()->actions()) {
        project << (item->isSeparator() ? QStringLiteral("-") : item->text());
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_EQ(project, (QStringList{"New Project", "Open Project", "Save Project", "Recent Projects",
                                    "Generate Project Report (Level 1)", "Generate Project Report (Level 2)",
                                    "Explain Suggestions...", "-", "Print Report...", "Print Preview...",
                                    "Export Report as PDF...", "Export Report as HTML...", "-", "Exit"}));
    // The user guide first, on F1; the About item as it always was.
    const QList<QAction *> help = menus[3]->menu()->actions();
    // Help holds exactly the guide on F1, a separator and About, which has no shortcut.
    ASSERT_EQ(help.size(), 3);
    EXPECT_EQ(help[0]->text(), QStringLiteral("Quendrel &Help"));
    EXPECT_TRUE(help[0]->shortcuts().contains(QKeySequence(Qt::Key_F1)));
    EXPECT_TRUE(help[1]->isSeparator());
    EXPECT_EQ(help[2]->text(), QStringLiteral("&About Quendrel..."));
    EXPECT_TRUE(help[2]->shortcut().isEmpty());

    QStringList view;
    // Each View item is its text, a space and its shortcut, so an item without a shortcut would
    // end in a space. The zoom keys are compared with the platform's standard sequences, not fixed
    // strings.
    for (QAction *item : menus[2]->menu()->actions())
        view << (item->isSeparator() ? QStringLiteral("-")
                                     : item->text() + QLatin1Char(' ') + item->shortcut().toString());
    EXPECT_EQ(view, (QStringList{QStringLiteral("Zoom &In ") + QKeySequence(QKeySequence::ZoomIn).toString(),
                                 QStringLiteral("Zoom &Out ") + QKeySequence(QKeySequence::ZoomOut).toString(),
                                 QStringLiteral("&Actual Size Ctrl+0"), QStringLiteral("-"),
                                 QStringLiteral("&Why? Ctrl+Shift+W"), QStringLiteral("&Go to Why? F7")}));

    // Undo and Redo carry the platform's keys; Ctrl+Z and Alt+Backspace undo
    // everywhere, as they always belonged to Undo.
    const QList<QAction *> edit = menus[1]->menu()->actions();
    ASSERT_EQ(edit.size(), 2);
    EXPECT_EQ(edit[0]->text(), QStringLiteral("&Undo"));
    EXPECT_EQ(edit[1]->text(), QStringLiteral("&Redo"));
    // Both Edit items start disabled, as nothing has been done yet that could be undone.
    EXPECT_FALSE(edit[0]->isEnabled());
    EXPECT_FALSE(edit[1]->isEnabled());
    // Undo must carry every platform binding plus Ctrl+Z and Alt+Backspace, while Redo must carry
    // exactly the platform's bindings, no more.
    for (const QKeySequence &key :
         QKeySequence::keyBindings(QKeySequence::Undo) +
             QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)})
        EXPECT_TRUE(edit[0]->shortcuts().contains(key)) << key.toString().toStdString();
    EXPECT_EQ(edit[1]->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
}

// Plays the person's part of a row of the save prompts' table; a file name
// is typed into the save dialog, or one in a folder that does not exist.
void play(DialogScript &s, SavePrompts::Answer answer, const QString &fileName)
{
    using SavePrompts::Answer;
    // The answers are queued on the script before the command runs. Each Yes is followed by what
    // the save dialog will get, and NothingToSave queues nothing, because no question may be
    // asked.
    switch (answer) {
    case Answer::NothingToSave:
        break;
    case Answer::No:
        s.no();
        break;
    case Answer::YesThenSaved:
        s.yes();
        s.typeFileName(fileName);
        break;
    case Answer::YesThenCancelled:
        s.yes();
        s.cancel();
        break;
    case Answer::YesThenFailed:
        s.yes();
        s.typeFileName(QStringLiteral("no such folder/") + fileName);
        break;
    }
}

// way and the row's name together make the test's name. command is empty for the RESTART button,
// since run does not read it then.
struct RestartCase {
    const char *way;  // the name's beginning: how RESTART or New is given
    const char *command;
    Trigger trigger;
    SavePrompts::Answer answer;
    const char *fileName;  // typed into the save dialog; without the extension it is added

    // Looks up the expected log and outcome for this answer among the restart rows.
    SavePrompts::Row row() const { return SavePrompts::rowFor(SavePrompts::restartRows(), answer); }
};

class RestartTest : public CommandTest, public ::testing::WithParamInterface<RestartCase>
{
};

TEST_P(RestartTest, AsksOnlyWithUnsavedDeletionsThenRestoresTheKnowledgeBase)
{
    const RestartCase &c = GetParam();
    const SavePrompts::Row row = c.row();
    start();
    // Only rows that expect unsaved changes delete a goal. Otherwise the form stays as started and
    // no question should come.
    if (row.modifiedBefore())
        deleteFirstGoal();
    // The working block is taken before the command runs, so that a Yes-then-save can be checked
    // byte for byte against what was on screen when the question was asked.
    const QByteArray edited = form().model().workingBlock();
    play(script, c.answer, QString::fromLatin1(c.fileName));

    run(c.command, c.trigger);
    EXPECT_EQ(script.log(), row.log);
    EXPECT_EQ(describe(form()), freshForm());
    EXPECT_EQ(form().model().isModified(), row.modifiedAfter);
    // Whatever the answer, the working matrices end equal to the base ones: RESTART and New always
    // go ahead.
    EXPECT_TRUE(form().model().workingMatrices() == form().model().baseMatrices());
    // Only a completed save leaves kept.dtt. A cancelled save leaves no file, and a failed one
    // aimed at the missing folder leaves none here either.
    if (row.saved)
        EXPECT_EQ(readFile(path(QStringLiteral("kept.dtt"))), edited);
    else
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("kept.dtt"))));
}

// Two cases type "kept" and one types "kept.dtt", and all must end as kept.dtt. Test names are the
// way plus the row's name, so cases that share a way need different rows, since gtest rejects
// duplicate names.
INSTANTIATE_TEST_SUITE_P(
    RestartAndNew, RestartTest,
    ::testing::Values(
        RestartCase{"NewFromTheMenu", "ID_FILE_NEW", Trigger::Menu, SavePrompts::Answer::NothingToSave, "kept"},
        RestartCase{"CtrlN", "ID_FILE_NEW", Trigger::Accelerator, SavePrompts::Answer::NothingToSave, "kept"},
        RestartCase{"RestartButton", "", Trigger::RestartButton, SavePrompts::Answer::NothingToSave, "kept"},
        RestartCase{"New", "ID_FILE_NEW", Trigger::Menu, SavePrompts::Answer::No, "kept"},
        RestartCase{"CtrlN", "ID_FILE_NEW", Trigger::Accelerator, SavePrompts::Answer::YesThenSaved, "kept"},
        RestartCase{"RestartButton", "", Trigger::RestartButton, SavePrompts::Answer::YesThenCancelled, "kept"},
        RestartCase{"RestartButton", "", Trigger::RestartButton, SavePrompts::Answer::YesThenSaved, "kept.dtt"},
        RestartCase{"New", "ID_FILE_NEW", Trigger::Menu, SavePrompts::Answer::YesThenFailed, "kept"}),
    [](const ::testing::TestParamInfo<RestartCase> &info) {
        return std::string(info.param.way) + info.param.row().name;
    });

// RESTART and New go on when the save asked for does not happen, as they
// always have: they are steps, and Undo brings the screening back.
TEST_F(CommandTest, ARestartAfterASaveThatDidNotHappenIsTakenBackByUndo)
{
    // answers queues the person's replies. notice is the extra log line expected after the
    // prompts, and is empty when there is none.
    struct Case {
        const char *name;
        Trigger trigger;
        std::function<void(DialogScript &)> answers;
        QString notice;
    };
    const Case cases[] = {
        {"RESTART, save cancelled", Trigger::RestartButton,
         [](DialogScript &s) {
             s.yes();
             s.cancel();
         },
         QString()},
        {"New, save failed", Trigger::Menu,
         [](DialogScript &s) {
             s.yes();
             s.typeFileName(QStringLiteral("no such folder/kept"));
         },
         QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileCreationFailed)},
    };
    start();
    // Both cases run in one started program, so each ends by discarding its own deletion with No
    // and a New. forget then clears the log for the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        deleteFirstGoal();
        const QString edited = describe(form());
        c.answers(script);
        run("ID_FILE_NEW", c.trigger);
        // Both cases show the question and then the project dialog; only the failed save adds its
        // notice.
        QStringList expected{kSaveQuestion, kProjectDialog};
        if (!c.notice.isEmpty())
            expected << c.notice;
        EXPECT_EQ(script.log(), expected);
        EXPECT_EQ(describe(form()), freshForm());
        // Undo after the restart must bring back exactly the edited form and leave it modified,
        // which shows that the restart was one undoable step.
        frame()->command(QStringLiteral("ID_EDIT_UNDO"))->trigger();
        EXPECT_EQ(describe(form()), edited);
        EXPECT_TRUE(form().model().isModified());
        script.forget();
        script.no();
        run("ID_FILE_NEW", Trigger::Menu);
        script.forget();
    }
}

class SaveOpenTest : public CommandTest, public ::testing::WithParamInterface<Trigger>
{
};

// One run covers both directions. Save writes the working block; RESTART and a fresh unsaved
// deletion then change the form; and Open must bring everything back without asking.
TEST_P(SaveOpenTest, SaveWritesTheWorkingMatricesAndOpenBringsThemBack)
{
    start();
    deleteFirstGoal();
    const QString edited = describe(form());
    const QByteArray matrices = form().model().workingBlock();

    script.typeFileName(QStringLiteral("project"));  // the extension is added
    run("ID_FILE_SAVE", GetParam());
    EXPECT_EQ(script.log(), (QStringList{kProjectDialog, kSaved}));
    // The first dialog shown is the save dialog. Its settings decide whether overwriting is
    // confirmed and which extension is added.
    const DialogScript::Shown &save = script.shown().front();
    EXPECT_EQ(save.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(save.defaultSuffix, QStringLiteral("dtt"));
    EXPECT_EQ(save.nameField, QStringLiteral("*.dtt"));
    EXPECT_TRUE(save.confirmOverwrite);
    EXPECT_EQ(save.title.isEmpty(), false);
    EXPECT_EQ(readFile(path(QStringLiteral("project.dtt"))), matrices);
    EXPECT_FALSE(form().model().isModified());

    // The save left nothing unsaved, so RESTART asks nothing. The ASSERT confirms the form is
    // fresh before the objective is deleted.
    QTest::mouseClick(view()->button(IDC_RESTART), Qt::LeftButton);
    ASSERT_EQ(describe(form()), freshForm());
    clickFirst(FormList::Objectives);
    QTest::mouseClick(view()->button(IDC_DELETE_OBJECTIVES), Qt::LeftButton);  // unsaved, replaced without a word

    script.typeFileName(QStringLiteral("project"));
    run("ID_FILE_OPEN", GetParam());
    // mid(2) skips the two lines from the save, leaving only the open dialog. No save question was
    // asked, even though the objective's deletion was unsaved.
    EXPECT_EQ(script.log().mid(2), (QStringList{kOpenDialog}));
    const DialogScript::Shown &open = script.shown().back();
    EXPECT_EQ(open.fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(open.defaultSuffix, QStringLiteral("dtt"));
    EXPECT_EQ(open.nameField, QStringLiteral("*.dtt"));
    // Open restores the saved block exactly and marks the model unmodified.
    EXPECT_EQ(form().model().workingBlock(), matrices);
    EXPECT_EQ(describe(form()), edited);
    EXPECT_FALSE(form().model().isModified());
}

// Only Menu and Accelerator apply here, as Save and Open have no form button.
INSTANTIATE_TEST_SUITE_P(MenuAndAccelerator, SaveOpenTest, ::testing::Values(Trigger::Menu, Trigger::Accelerator),
                         [](const ::testing::TestParamInfo<Trigger> &info) {
                             return info.param == Trigger::Menu ? std::string("Menu") : std::string("Accelerator");
                         });

// Both dialogs are cancelled in turn; the log follows the order of the run calls, and the deletion
// stays unsaved.
TEST_F(CommandTest, CancelledDialogsChangeNothing)
{
    start();
    deleteFirstGoal();
    const QString before = describe(form());
    script.cancel();
    run("ID_FILE_OPEN", Trigger::Menu);
    script.cancel();
    run("ID_FILE_SAVE", Trigger::Menu);
    EXPECT_EQ(script.log(), (QStringList{kOpenDialog, kProjectDialog}));
    EXPECT_EQ(describe(form()), before);
    EXPECT_TRUE(form().model().isModified());
}

TEST_F(CommandTest, TheFirstFileDialogOpensWhereTheUserCanSave)
{
    // With the current folder intact, the first dialog opens in it.
    start();
    script.cancel();
    run("ID_FILE_SAVE", Trigger::Menu);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown().back().directory, QDir::currentPath());

    // A directory removed under the running program is no place to save: the
    // dialog opens in the user's documents or home instead.
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows does not remove a folder that is a program's current folder";
#endif
    // The folder is made current and then removed while it is current. The new QtDesktop below
    // therefore starts from a current folder that no longer exists.
    const QString gone = path(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    // A desktop made after the removal, not the frame's, chooses where this dialog opens. forget
    // clears the first dialog so that only this one is counted.
    QtDesktop freshDesktop;
    script.forget();
    script.cancel();
    freshDesktop.ChooseFileToSave(ProjectFile::dialogSpec());
    ASSERT_EQ(script.shown().size(), 1u);
    const QString opened = script.shown().back().directory;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Either documents or home is accepted. What is required is that the chosen folder exists.
    EXPECT_TRUE(opened == documents || opened == QDir::homePath()) << opened.toStdString();
    EXPECT_TRUE(QFileInfo(opened).isDir());
}

TEST_F(CommandTest, AWildcardTypedIntoTheSaveDialogKeepsItOpen)
{
    start();
    // Two names are queued. The wildcard comes first, and it must keep the dialog up and write
    // nothing; then a plain name saves.
    script.typeFileName(QStringLiteral("*.dtt"));
    script.typeFileName(QStringLiteral("named"));
    run("ID_FILE_SAVE", Trigger::Menu);
    EXPECT_EQ(script.log(), (QStringList{kProjectDialog, kProjectDialog, kSaved}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("*.dtt"))));
    // Only the size is checked: one matrix set of kMatrixSetBytes bytes.
    EXPECT_EQ(readFile(path(QStringLiteral("named.dtt"))).size(), kMatrixSetBytes);
}

struct ClosingCase {
    bool exitCommand;  // the Exit menu item; otherwise the close box
    SavePrompts::Row row;
};

class ClosingTest : public CommandTest, public ::testing::WithParamInterface<ClosingCase>
{
};

TEST_P(ClosingTest, AsksToSaveOnlyWithUnsavedDeletionsAndEndsUnlessTheSaveDidNotHappen)
{
    const ClosingCase &c = GetParam();
    const SavePrompts::Row &row = c.row;
    start();
    if (row.modifiedBefore())
        deleteFirstGoal();
    // The block and the screen are taken before closing, so that a refused close can be compared
    // with them afterwards.
    const QByteArray edited = form().model().workingBlock();
    const QString screen = describe(form());
    play(script, row.answer, QStringLiteral("last"));

    // (What QWidget::close returns says nothing of an ignored close event on
    // Qt 6.4: whether the window is still there does.)
    const auto closeTheWay = [&] {
        if (c.exitCommand)
            run("ID_APP_EXIT", Trigger::Menu);
        else if (const bool closed = frame()->close(); row.goesOn) {
            EXPECT_TRUE(closed);
        }
    };
    closeTheWay();
    // Exit reports through the script's endStatus: 0 when it goes on, unset when it stays. The
    // close box never sets endStatus, and its outcome shows in the window's visibility.
    if (c.exitCommand) {
        EXPECT_EQ(script.endStatus, row.goesOn ? std::optional<int>(0) : std::nullopt);
        EXPECT_TRUE(frame()->isVisible());  // ended at once, not through the close path
    } else {
        EXPECT_EQ(frame()->isVisible(), !row.goesOn);
        EXPECT_FALSE(script.endStatus.has_value());
    }
    EXPECT_EQ(script.log(), row.log);
    if (row.saved)
        EXPECT_EQ(readFile(path(QStringLiteral("last.dtt"))), edited);
    else
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("last.dtt"))));
    if (row.goesOn)
        return;

    // Kept: the screening as it was, still unsaved, still recorded; and No
    // lets the user leave after all.
    EXPECT_EQ(describe(form()), screen);
    EXPECT_EQ(form().model().workingBlock(), edited);
    EXPECT_TRUE(form().model().isModified());
    // The recovery record's file is polled for up to 10000 ms, rather than expected at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(app().recovery().recordPath()); }, 10000));
    // A second try answered No must ask only the exit question, and then end or close.
    script.forget();
    script.no();
    closeTheWay();
    EXPECT_EQ(script.log(), QStringList{kExitQuestion});
    if (c.exitCommand)
        EXPECT_EQ(script.endStatus, 0);
    else
        EXPECT_FALSE(frame()->isVisible());
}

// Every closing row is used once with Exit and once with the close box.
std::vector<ClosingCase> closingCases()
{
    std::vector<ClosingCase> cases;
    for (const bool exitCommand : {true, false}) {
        for (const SavePrompts::Row &row : SavePrompts::closingRows())
            cases.push_back({exitCommand, row});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ExitAndCloseBox, ClosingTest, ::testing::ValuesIn(closingCases()),
                         [](const ::testing::TestParamInfo<ClosingCase> &info) {
                             return std::string(info.param.exitCommand ? "Exit" : "CloseBox") + info.param.row.name;
                         });

// The two questions on screen, as a person meets them: Escape and the close
// button leave the question up, and only Yes or No answers it.
enum class Question { NewProject, RestartButton, Exit, CloseBox };
// ClickYes, Return and LetterY count as Yes. Return presses the default button, which the message
// box test below requires to be Yes.
enum class Reply { ClickYes, ClickNo, Return, LetterY, LetterN };

using QuestionAndReply = std::tuple<Question, Reply>;

class QuestionTest : public CommandTest, public ::testing::WithParamInterface<QuestionAndReply>
{
};

// The question is shown as a QMessageBox, so the dialog is cast to reach its standard buttons.
QAbstractButton *buttonOf(QDialog &dialog, QMessageBox::StandardButton which)
{
    return static_cast<QMessageBox &>(dialog).button(which);
}

TEST_P(QuestionTest, EscapeAndTheCloseButtonDoNothingYesOrNoAnswers)
{
    const auto [question, reply] = GetParam();
    start();
    deleteFirstGoal();
    const QByteArray edited = form().model().workingBlock();
    const bool yes = reply == Reply::ClickYes || reply == Reply::Return || reply == Reply::LetterY;

    bool openAfterEscape = false;
    bool openAfterCloseButton = false;
    bool mnemonic = true;
    // This runs while the question is on screen. Escape and then a synthesized close both come
    // first and must leave the box visible; only after them is the reply given.
    script.onScreen([&](QDialog &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        openAfterEscape = box.isVisible();
        // What the window system sends for the title bar's close button.
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(box.windowHandle());
        openAfterCloseButton = box.isVisible();
        QAbstractButton *yesButton = buttonOf(box, QMessageBox::Yes);
        QAbstractButton *noButton = buttonOf(box, QMessageBox::No);
        switch (reply) {
        case Reply::ClickYes:
            QTest::mouseClick(yesButton, Qt::LeftButton);
            break;
        case Reply::ClickNo:
            QTest::mouseClick(noButton, Qt::LeftButton);
            break;
        case Reply::Return:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case Reply::LetterY:
        case Reply::LetterN: {
            QAbstractButton *button = reply == Reply::LetterY ? yesButton : noButton;
            // When the platform gives the button no shortcut letter, the button is clicked
            // instead, and mnemonic stays false so that the note at the end is printed.
            mnemonic = !button->shortcut().isEmpty();
            if (mnemonic)
                QTest::keyClick(&box, reply == Reply::LetterY ? Qt::Key_Y : Qt::Key_N);
            else
                button->click();
            break;
        }
        }
    });
    // Any Yes leads to the save dialog, which then gets the name kept.
    if (yes)
        script.typeFileName(QStringLiteral("kept"));

    switch (question) {
    case Question::NewProject:
        run("ID_FILE_NEW", Trigger::Menu);
        break;
    case Question::RestartButton:
        run("", Trigger::RestartButton);
        break;
    case Question::Exit:
        run("ID_APP_EXIT", Trigger::Menu);
        break;
    case Question::CloseBox:
        // close() must report the window as closed whichever reply is given, since the question
        // always gets a Yes or a No.
        EXPECT_TRUE(frame()->close());
        break;
    }

    const bool exiting = question == Question::Exit || question == Question::CloseBox;
    const QString asked = exiting ? kExitQuestion : kSaveQuestion;
    // Exit and the close box ask the exit question, while New and RESTART ask the save question.
    // The dialog and the saved line follow only after Yes.
    EXPECT_EQ(script.log(), yes ? (QStringList{asked, kProjectDialog, kSaved}) : QStringList{asked});
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(openAfterCloseButton);
    // Every queued answer was used up, so no extra dialog was expected or skipped.
    EXPECT_FALSE(script.answersLeft());
    if (yes) {
        EXPECT_EQ(readFile(path(QStringLiteral("kept.dtt"))), edited);
    } else {
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("kept.dtt"))));
    }
    if (question == Question::Exit) {
        EXPECT_EQ(script.endStatus, 0);
    }
    if (question == Question::CloseBox) {
        EXPECT_FALSE(frame()->isVisible());
    }
    // New and RESTART leave a fresh form, whether the reply saved or not.
    if (!exiting) {
        EXPECT_EQ(describe(form()), freshForm());
    }
    if (!mnemonic)
        std::cout << "[ NOTE     ] the platform gives Yes and No no mnemonic; clicked instead\n";
}

// These arrays are indexed by the enum's value, so their order must follow the enums'
// declarations.
const char *const kQuestionNames[] = {"NewProject", "RestartButton", "Exit", "CloseBox"};
const char *const kReplyNames[] = {"ClickYes", "ClickNo", "Return", "LetterY", "LetterN"};

// gtest finds these PrintTo overloads, so failure messages show the parameters by name.
void PrintTo(Question q, std::ostream *os)
{
    *os << kQuestionNames[int(q)];
}

void PrintTo(Reply r, std::ostream *os)
{
    *os << kReplyNames[int(r)];
}

// For example, Exit with LetterN gives "ExitLetterN".
std::string questionAndReplyName(const ::testing::TestParamInfo<QuestionAndReply> &info)
{
    return std::string(kQuestionNames[int(std::get<0>(info.param))]) + kReplyNames[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(BothQuestions, QuestionTest,
                         ::testing::Combine(::testing::Values(Question::NewProject, Question::RestartButton,
                                                              Question::Exit, Question::CloseBox),
                                            ::testing::Values(Reply::ClickYes, Reply::ClickNo, Reply::Return,
                                                              Reply::LetterY, Reply::LetterN)),
                         questionAndReplyName);

// A notice, with its one OK button, still goes away with Escape, Return and
// the close button; so does the start-up warning.
TEST_F(CommandTest, NoticesStillCloseOnEscapeReturnAndTheCloseButton)
{
    enum class Way { Escape, Return, CloseButton };
    start();
    for (const Way way : {Way::Escape, Way::Return, Way::CloseButton}) {
        for (const bool warning : {false, true}) {
            // The trace number runs from 0 to 5 and is twice the way plus one for the warning.
            // Return with the warning, for example, gives 1 * 2 + 1 = 3.
            SCOPED_TRACE(int(way) * 2 + int(warning));
            script.forget();
            script.onScreen([way](QDialog &box) {
                if (way == Way::CloseButton)
                    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                        box.windowHandle());
                else
                    QTest::keyClick(&box, way == Way::Escape ? Qt::Key_Escape : Qt::Key_Return);
            });
            // A separate desktop with the frame as its main window shows the start-up warning. The
            // notice case instead comes from clicking Delete with no measure selected.
            QtDesktop desktop;
            desktop.setMainWindow(frame());
            if (warning)
                desktop.ShowWarning(QString::fromLatin1(Messages::kLowResolution));
            else
                QTest::mouseClick(view()->button(IDC_DELETE_MEASURES), Qt::LeftButton);  // nothing selected
            // Exactly one box is shown per pass, and it is closed by the onScreen handler's key or
            // close event.
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].kind, warning ? QStringLiteral("warning") : QStringLiteral("notice"));
            EXPECT_FALSE(script.answersLeft());
        }
    }
}

TEST_F(CommandTest, MessageBoxesCarryTheTitleTheirIconAndButtons)
{
    start();
    deleteFirstGoal();
    QTest::mouseClick(view()->button(IDC_DELETE_MEASURES), Qt::LeftButton);  // nothing selected: a notice
    script.no();
    run("ID_FILE_NEW", Trigger::Menu);  // a question

    // The notice came first and the question second, so shown()[0] and shown()[1] follow that
    // order.
    ASSERT_EQ(script.shown().size(), 2u);
    const DialogScript::Shown &notice = script.shown()[0];
    EXPECT_EQ(notice.kind, QStringLiteral("notice"));
    EXPECT_EQ(notice.title, QStringLiteral("Quendrel"));
    EXPECT_EQ(notice.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(notice.parent, frame());
    const DialogScript::Shown &question = script.shown()[1];
    EXPECT_EQ(question.kind, QStringLiteral("question"));
    EXPECT_EQ(question.title, QStringLiteral("Quendrel"));
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    // Yes is the default button, which is what lets Return on the question mean Yes.
    EXPECT_EQ(question.defaultButton, QMessageBox::Yes);
}

TEST_F(CommandTest, AboutShowsTheAboutBoxOverTheWindow)
{
    start();
    QStringList texts;
    QString button;
    // The callback reads the box's texts and button while it is up, then returns Accepted as the
    // dialog's result.
    script.answer([&](QDialog &dialog) {
        QList<StaticText *> statics = dialog.findChildren<StaticText *>();
        // The static texts are sorted by their y position, so texts[0] is the topmost line
        // whatever the children's order.
        std::sort(statics.begin(), statics.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        for (StaticText *text : statics)
            texts << text->text();
        button = dialog.findChild<QPushButton *>()->text();
        return int(QDialog::Accepted);
    });
    frame()->command(QStringLiteral("ID_APP_ABOUT"))->trigger();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, QStringLiteral("IDD_ABOUTBOX"));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("About Quendrel"));
    EXPECT_EQ(script.shown()[0].parent, frame());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Asset Management, Version 1.0"));
    EXPECT_EQ(button, QStringLiteral("OK"));
}

// A text viewer that records its arguments, takes a moment, leaves a
// marker and ends as it is told: placed first on the program path.
class ViewerTest : public CommandTest
{
protected:
    // The old PATH is kept and restored in the destructor. The viewer's temporary folder is put in
    // front, so its program is found before any installed one.
    ViewerTest() : m_oldPath(qgetenv("PATH"))
    {
        installViewer("exit 0");
        qputenv("PATH", QDir::toNativeSeparators(m_bin.path()).toUtf8() + QDir::listSeparator().toLatin1() + m_oldPath);
    }
    ~ViewerTest() override { qputenv("PATH", m_oldPath); }

    // Each call rewrites how the viewer ends, so one test can try several endings. On Windows a
    // prebuilt program is copied only once and reads its ending from a file.
    void installViewer(const char *ending)
    {
        const QString viewer = m_bin.filePath(QtDesktop::textViewerName());
#ifdef Q_OS_WIN
        // A program that does what the script below does, told its ending in
        // a file.
        if (!QFile::exists(viewer))
            ASSERT_TRUE(QFile::copy(QStringLiteral(STAND_IN_VIEWER), viewer));
        writeFile(m_bin.filePath(QStringLiteral("ending")), ending);
        return;
#endif
        // The script writes its argument count and first argument into files, sleeps 0.3 s,
        // creates done, and then runs the ending. A present done file shows that the caller waited
        // for the viewer to finish.
        writeFile(viewer, QStringLiteral("#!/bin/sh\n"
                                         "printf '%s' \"$#\" > '%1/count'\n"
                                         "printf '%s' \"$1\" > '%1/argument'\n"
                                         "sleep 0.3\n"
                                         ": > '%1/done'\n"
                                         "%2\n")
                              .arg(m_bin.path(), QString::fromLatin1(ending))
                              .toUtf8());
        // The owner's execute permission is needed for the shell to run the file.
        QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray recorded(const char *name) const
    {
        return readFile(m_bin.filePath(QString::fromLatin1(name)));
    }

    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

// The expected texts are built from the form after the command, by the same builders. level1 and
// level2 differ only in the flag passed to build.
QByteArray level1(const ScreeningForm &form)
{
    return ScreeningReport::build(form.model(), false);
}
QByteArray level2(const ScreeningForm &form)
{
    return ScreeningReport::build(form.model(), true);
}
QByteArray explanation(const ScreeningForm &form)
{
    return SuggestionExplanation(form.model()).text({form.knowledgeBaseFolder(), std::nullopt});
}

// typedName goes into the save dialog, and fileName is the file expected from it. "level one"
// becomes "level one.txt", while a name already ending in .txt is kept as it is.
struct ReportCase {
    const char *name;
    const char *command;
    QByteArray (*expected)(const ScreeningForm &form);
    const char *typedName;
    const char *fileName;
};

class ReportTest : public ViewerTest, public ::testing::WithParamInterface<ReportCase>
{
};

TEST_P(ReportTest, WritesTheReportAndWaitsForTheViewerOnIt)
{
    const ReportCase &c = GetParam();
    start();
    deleteFirstGoal();
    script.typeFileName(QString::fromUtf8(c.typedName));

    bool disabledWhileWaiting = false;
    bool closedWhileWaiting = true;
    // 100 ms into the wait, the frame must be disabled and refuse close(). closedWhileWaiting
    // starts true, so a timer that never fires fails the test.
    QTimer::singleShot(100, frame(), [&] {
        disabledWhileWaiting = !frame()->isEnabled();
        closedWhileWaiting = frame()->close();
    });
    run(c.command, Trigger::Menu);

    const QString report = path(QString::fromUtf8(c.fileName));
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("save: Path Files (*.txt)")});
    const DialogScript::Shown &dialog = script.shown().front();
    EXPECT_EQ(dialog.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(dialog.nameField, QStringLiteral("*.txt"));
    EXPECT_TRUE(dialog.confirmOverwrite);
    // The file must match the builder's output for the form as it stands after the command,
    // deletion included.
    EXPECT_EQ(readFile(report), c.expected(form()));
    // There must be exactly one argument, the native path, even for the name holding a semicolon,
    // $HOME and &.
    EXPECT_EQ(recorded("count"), QByteArray("1"));
    EXPECT_EQ(QString::fromUtf8(recorded("argument")), QDir::toNativeSeparators(report));
    EXPECT_TRUE(QFile::exists(m_bin.filePath(QStringLiteral("done")))) << "returned before the viewer ended";
    EXPECT_TRUE(disabledWhileWaiting);
    EXPECT_FALSE(closedWhileWaiting);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_TRUE(frame()->isEnabled());
    // Writing a report does not count as saving the project.
    EXPECT_TRUE(form().model().isModified());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ReportTest,
    ::testing::Values(ReportCase{"Level1", "ID_PROJECT_REPORT_LEVEL1", level1, "level one", "level one.txt"},
                      ReportCase{"Level2", "ID_PROJECT_REPORT_LEVEL2", level2, "two; $HOME & more.txt",
                                 "two; $HOME & more.txt"},
                      ReportCase{"Explanation", "ID_PROJECT_EXPLAIN_SUGGESTIONS", explanation, "why", "why.txt"}),
    [](const ::testing::TestParamInfo<ReportCase> &info) { return std::string(info.param.name); });

TEST_F(ViewerTest, CancellingTheReportDialogWritesNothingAndStartsNoViewer)
{
    start();
    script.cancel();
    run("ID_PROJECT_REPORT_LEVEL1", Trigger::Menu);
    // Even a cancelled report dialog ends with the file creation notice after it.
    EXPECT_EQ(script.log(),
              (QStringList{QStringLiteral("save: Path Files (*.txt)"),
                           QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileCreationFailed)}));
    // An empty count file means the viewer never ran.
    EXPECT_TRUE(recorded("count").isEmpty());
}

TEST_F(ViewerTest, TheExplanationNamesTheProjectOpened)
{
    start();
    deleteFirstGoal();
    // The project is saved first, so the explanation has an opened project path to name.
    script.typeFileName(QStringLiteral("screening"));
    run("ID_FILE_SAVE", Trigger::Menu);
    script.typeFileName(QStringLiteral("why"));
    run("ID_PROJECT_EXPLAIN_SUGGESTIONS", Trigger::Menu);
    const QByteArray text = readFile(path(QStringLiteral("why.txt")));
    // The line must have CRLF ends and hold the native form of the saved project's path.
    EXPECT_TRUE(text.contains(
        "\r\nProject: " + QFile::encodeName(QDir::toNativeSeparators(path(QStringLiteral("screening.dtt")))) + "\r\n"))
        << text.left(300).toStdString();
}

// A keyboard user opens the Help menu with Alt+H, moves left past the View
// and Edit menus to the Project menu and down to the item; a screen reader
// finds it by its name under the Project menu and presses it.
TEST_F(ViewerTest, ExplainSuggestionsIsReachedByKeyboardAndByAssistiveTechnology)
{
    start();
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    QAction *explain = frame()->command(QStringLiteral("ID_PROJECT_EXPLAIN_SUGGESTIONS"));
    ASSERT_TRUE(explain);

    script.cancel();
    // Alt+H opens Help, and each Left moves to the previous menu, so three steps reach Project.
    QTest::keyClick(frame(), Qt::Key_H, Qt::AltModifier);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);  // to View
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);  // to Edit
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);
    auto *project = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(project);
    ASSERT_EQ(project->objectName(), QStringLiteral("Project"));
    // Down is pressed at most once per action, so a missing item ends the loop instead of cycling
    // forever.
    for (int step = 0; step < project->actions().size() && project->activeAction() != explain; ++step)
        QTest::keyClick(project, Qt::Key_Down);
    ASSERT_EQ(project->activeAction(), explain);
    QTest::keyClick(project, Qt::Key_Return);
    // Cancelling here gives the same notice as cancelling from the menu command.
    EXPECT_EQ(script.log(),
              (QStringList{QStringLiteral("save: Path Files (*.txt)"),
                           QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileCreationFailed)}));
    script.forget();

    // Through the accessibility tree, the bar's item named Project has one child, its menu, and
    // the item is found in that menu by its name.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(frame()->menuBar());
    ASSERT_TRUE(bar);
    QAccessibleInterface *projectItem = AccessibleChildNamed(bar, QStringLiteral("Project"));
    ASSERT_TRUE(projectItem);
    ASSERT_EQ(projectItem->childCount(), 1);
    QAccessibleInterface *item = AccessibleChildNamed(projectItem->child(0), QStringLiteral("Explain Suggestions..."));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_FALSE(item->state().disabled);
    ASSERT_TRUE(item->actionInterface());
    script.typeFileName(QStringLiteral("spoken"));
    // The press action triggers the item as a click would, so the save dialog takes the queued
    // name.
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("save: Path Files (*.txt)")});
    EXPECT_EQ(readFile(path(QStringLiteral("spoken.txt"))), explanation(form()));
}

TEST_F(ViewerTest, ThePathReachesTheViewerAsOneArgumentWhateverItHolds)
{
    start();
    // Blanks, both quotes, shell characters, a line feed, a backslash, backticks and a leading
    // dash must all reach the viewer unchanged, as a single argument.
    const char *names[] = {"plain.txt",        "with blanks.txt", "quote ' and \" double.txt", "semi;colon.txt",
                           "dollar $PATH.txt", "line\nfeed.txt",  "back\\slash `tick`.txt",    "-dash.txt"};
    for (const char *name : names) {
        const QString report = path(QString::fromUtf8(name));
        // done is removed first, so each name proves its own wait.
        QFile::remove(m_bin.filePath(QStringLiteral("done")));
        EXPECT_TRUE(QtDesktop().OpenInTextViewer(report)) << name;
        EXPECT_EQ(recorded("count"), QByteArray("1")) << name;
        EXPECT_EQ(QString::fromUtf8(recorded("argument")), report);
        EXPECT_TRUE(QFile::exists(m_bin.filePath(QStringLiteral("done")))) << name;
    }
}

TEST_F(ViewerTest, AViewerThatFailsOrCrashesGetsTheNoticeWithTheReportsPath)
{
    struct Case {
        const char *label;
        const char *ending;
    };
    // Each case reinstalls the viewer with a different ending. All three must give the same
    // not-started notice, carrying the report's native path.
    const Case cases[] = {
        {"no program for text files, as xdg-open tells it", "exit 3"},
        {"any other failure", "exit 1"},
        {"crashed", "kill -SEGV $$"},
    };
    start();
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Numbered names keep each case's report separate, e.g. "report 0.txt" for the first case.
        const QString name = QStringLiteral("report %1").arg(index++);
        const QString report = path(name + QStringLiteral(".txt"));
        installViewer(c.ending);
        script.forget();
        script.typeFileName(name);
        run("ID_PROJECT_REPORT_LEVEL1", Trigger::Menu);
        EXPECT_EQ(
            script.log(),
            (QStringList{QStringLiteral("save: Path Files (*.txt)"),
                         QStringLiteral("notice: ") +
                             QString::fromLatin1(Messages::kViewerNotStarted).arg(QDir::toNativeSeparators(report))}));
        // The report is still written in full when the viewer fails, and the frame is enabled
        // again afterwards.
        EXPECT_EQ(readFile(report), ScreeningReport::build(form().model(), false));
        EXPECT_TRUE(frame()->isEnabled());
    }
}

TEST_F(ViewerTest, NoViewerOnThePathIsReportedAsNotStarted)
{
    // PATH holds only an empty folder, so no viewer can be found. The fixture's destructor
    // restores the old PATH afterwards.
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    EXPECT_FALSE(QtDesktop().OpenInTextViewer(path(QStringLiteral("report.txt"))));
}

}  // namespace

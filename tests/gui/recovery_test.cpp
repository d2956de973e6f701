// The recovery of a screening in the program's own process: the record kept
// after each step, the question at start-up (its place among the start-up's
// dialogs, its answers, as a person and a screen reader meet it), and what
// Restore and Discard leave.

#include "guitestfixture.h"

#include "formlistwidget.h"
#include "formtemplate.h"
#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "qtdesktop.h"
#include "recovery/recoveryfolder.h"
#include "recovery/recoverymessages.h"
#include "recovery/recoveryrecord.h"
#include "scripteddesktop.h"
#include "startupnotices.h"
#include "statictext.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <optional>

namespace {

// The log line that the exit's save-before-exit question leaves, which RestoreTest expects after a
// restore.
const QString kExitQuestion = QStringLiteral("question: ") + QString::fromLatin1(Messages::kSaveBeforeExitQuestion);

QString recordsFolder()
{
    return RecoveryFolder::standardPath();
}

// The matrices of the small knowledge base with its first goal deleted.
QByteArray firstGoalDeleted(const QString &folder)
{
    // Works out the expected matrices apart from the program under test: a form of its own on a
    // ScriptedDesktop, loaded from the folder, with goal 0 selected and deleted.
    ScriptedDesktop quiet;
    ScreeningForm form(quiet);
    form.OnInitialUpdate(folder);
    form.list(FormList::Goals).SetSel(0, true);
    form.OnDeleteGoals();
    return form.model().workingBlock();
}

QString questionFor(const RecoveryRecord &record)
{
    // The question's text as the start-up should show it, with the record's time turned to local
    // time and written in the locale's short format.
    return QString::fromLatin1(RecoveryMessages::kRestoreQuestion)
        .arg(QLocale().toString(record.time.toLocalTime(), QLocale::ShortFormat));
}

class RecoveryTest : public GuiTest
{
protected:
    // Records left by an earlier test would be offered at this test's start-up and change its
    // questions, so the whole folder goes first; leaveRecord makes it again.
    RecoveryTest()
    {
        // Nothing that an earlier test left.
        QDir(recordsFolder()).removeRecursively();
    }

    // A record as a program that ended unexpectedly leaves it, for the small
    // knowledge base in the test's folder.
    RecoveryRecord leaveRecord(const QString &name, const QByteArray &matrices,
                               const std::optional<QString> &project = std::nullopt, int minutesAgo = 5)
    {
        RecoveryRecord record;
        record.matrices = matrices;
        record.project = project;
        // The folder and its fingerprint are those of the test's own folder, which is what makes
        // the record one to offer at this start; NotOfferedTest changes the folder to make one
        // that is not.
        record.knowledgeBaseFolder = QDir(path(QStringLiteral("."))).absolutePath();
        record.fingerprint = RecoveryRecord::fingerprintOf(record.knowledgeBaseFolder);
        // minutesAgo minutes back from now in UTC, so 5 gives five minutes ago; the next line then
        // drops the milliseconds, so 12:00:05.437 becomes 12:00:05.000.
        record.time = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
        record.time = record.time.addMSecs(-record.time.time().msec());
        // The constructor removed the folder, so it is made again before the first record is
        // written.
        QDir().mkpath(recordsFolder());
        writeFile(leftPath(name), record.encode());
        return record;
    }

    // A record file named after the test's name for it, so "left" gives left.record in the records
    // folder.
    static QString leftPath(const QString &name) { return recordsFolder() + QLatin1Char('/') + name + ".record"; }

    // The program's own record, once the writer has caught up with the form.
    std::optional<RecoveryRecord> ownRecordOnceWritten()
    {
        const QString own = app().recovery().recordPath();
        std::optional<RecoveryRecord> record;
        // Polls for up to ten seconds, since the record is written behind the form. A read counts
        // only when it decodes and matches both the working matrices and the current project. On a
        // timeout the last read, which may be empty or out of date, is returned for the caller's
        // checks to fail on.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                QFile file(own);
                record = file.open(QIODevice::ReadOnly) ? RecoveryRecord::decode(file.readAll()) : std::nullopt;
                return record && record->matrices == form().model().workingBlock() &&
                       record->project == app().history().commands().currentProject();
            },
            10000));
        return record;
    }

    bool ownRecordGone()
    {
        // True once the program's record file is gone, false if it is still there after ten
        // seconds.
        return QTest::qWaitFor([&] { return !QFile::exists(app().recovery().recordPath()); }, 10000);
    }

    // The form as the start-up leaves it, and then as a refresh of these
    // working matrices leaves it when given.
    QString freshForm(const std::optional<QByteArray> &matrices = std::nullopt)
    {
        // Built apart from the running program on the same folder, so the running form can be
        // compared with what a start-up, and optionally a refresh of given matrices, produce.
        ScriptedDesktop quiet;
        ScreeningForm fresh(quiet);
        fresh.OnInitialUpdate(path(QStringLiteral(".")));
        if (matrices) {
            fresh.model().setWorkingBlock(*matrices);
            fresh.RefreshLists(RefreshArguments::everyList());
        }
        return describe(fresh);
    }
    // The same fresh form as freshForm, but giving its working matrices; without an argument these
    // are what the start-up loads from the folder.
    QByteArray freshMatrices(const std::optional<QByteArray> &matrices = std::nullopt)
    {
        ScriptedDesktop quiet;
        ScreeningForm fresh(quiet);
        fresh.OnInitialUpdate(path(QStringLiteral(".")));
        if (matrices) {
            fresh.model().setWorkingBlock(*matrices);
            fresh.RefreshLists(RefreshArguments::everyList());
        }
        return fresh.model().workingBlock();
    }

    void click(FormList l, int position)
    {
        FormListWidget *list = listWidget(l);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->itemRect(position).center());
    }
};

TEST_F(RecoveryTest, TheRecordFollowsEveryStepAndGoesWithASaveAndAtExit)
{
    start();
    const QString folder = QDir(path(QStringLiteral("."))).absolutePath();
    const QString own = app().recovery().recordPath();
    // The path is known from the start, but the file is written only after the first step.
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(QFileInfo(own).absolutePath(), QFileInfo(recordsFolder()).absoluteFilePath());
    EXPECT_FALSE(QFile::exists(own)) << "no step yet";

    // Deleting one goal is one step, so the record then holds what firstGoalDeleted computes, the
    // test's folder, no project and a time within a minute of now.
    click(FormList::Goals, 0);
    QTest::mouseClick(view()->button(IDC_DELETE_GOALS), Qt::LeftButton);
    std::optional<RecoveryRecord> record = ownRecordOnceWritten();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->matrices, firstGoalDeleted(folder));
    EXPECT_EQ(record->knowledgeBaseFolder, folder);
    EXPECT_EQ(record->fingerprint, RecoveryRecord::fingerprintOf(folder));
    EXPECT_EQ(record->project, std::nullopt);
    EXPECT_LE(qAbs(record->time.secsTo(QDateTime::currentDateTimeUtc())), 60);

    // Saved and unchanged since: the project file holds it all.
    const QString project = path(QStringLiteral("kept.dtt"));
    // Once the form is saved with nothing changed since, there is nothing left to recover, so the
    // record file goes.
    script.typeFileName(QStringLiteral("kept"));
    frame()->command(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_TRUE(ownRecordGone());

    // Undo takes the form away from the file saved.
    frame()->command(QStringLiteral("ID_EDIT_UNDO"))->trigger();
    // Undoing the delete brings back the start-up matrices and the record follows; redo then
    // writes it again.
    record = ownRecordOnceWritten();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->matrices, freshMatrices());
    frame()->command(QStringLiteral("ID_EDIT_REDO"))->trigger();
    ASSERT_TRUE(ownRecordOnceWritten());

    // An open is a step too, and the record names the project.
    frame()->command(QStringLiteral("ID_FILE_NEW"))->trigger();
    // After New, opening kept.dtt records the project in native separators and takes the file's
    // bytes as the matrices.
    script.typeFileName(QStringLiteral("kept"));
    frame()->command(QStringLiteral("ID_FILE_OPEN"))->trigger();
    record = ownRecordOnceWritten();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->project, QDir::toNativeSeparators(project));
    EXPECT_EQ(record->matrices, readFile(project));

    // Exit with nothing unsaved: the record goes with the program.
    frame()->command(QStringLiteral("ID_APP_EXIT"))->trigger();
    // Exit returns status 0 and leaves the records folder empty, hidden files included.
    EXPECT_EQ(script.endStatus, 0);
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_EQ(QDir(recordsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// The question comes after the loaders' messages, over the window, and
// before the welcome dialog.
TEST_F(RecoveryTest, TheQuestionComesAfterTheLoadersAndBeforeTheWelcomeDialog)
{
    const KnowledgeBaseFixture kb = smallKnowledgeBase();
    // Writing only paras.txt leaves the matrices missing, so the log shows the loaders' warnings
    // first, then the not-found notice naming the folder, then the question and the welcome
    // dialog.
    writeFile(path(QStringLiteral("paras.txt")), kb.parasText());
    const RecoveryRecord left = leaveRecord(QStringLiteral("left"), QByteArray(kMatrixSetBytes, '\0'));
    // No discards the record, so the start-up goes on to IDD_INTRO.
    script.no();
    startAsIs();

    QStringList expected = startupLog.filter(QStringLiteral("warning: "));
    const QString lookedIn =
        QString::fromLatin1(StartupNotices::kLookedIn).arg(QDir::toNativeSeparators(QDir(path(".")).absolutePath()));
    expected << QStringLiteral("notice: ") + QString::fromLatin1(Messages::kMatricesNotFound) + QLatin1Char('\n') +
                    lookedIn
             << QStringLiteral("question: ") + questionFor(left) << QStringLiteral("IDD_INTRO");
    EXPECT_EQ(startupLog, expected);
    // Second from the end, since the welcome dialog is last: the question shows over the visible
    // main window, with Yes as its default button.
    const DialogScript::Shown &question = startupDialogs[startupDialogs.size() - 2];
    EXPECT_TRUE(question.mainWindowVisible);
    EXPECT_EQ(question.parent, frame());
    EXPECT_EQ(question.title, QStringLiteral("Quendrel"));
    EXPECT_EQ(question.defaultButton, QMessageBox::Yes);
}

struct RestoreCase {
    // restore answers the question yes rather than no, and project makes the record name
    // earlier.dtt as its project.
    const char *name;
    bool restore;
    bool project;
};

class RestoreTest : public RecoveryTest, public ::testing::WithParamInterface<RestoreCase>
{
};

TEST_P(RestoreTest, RestorePutsTheScreeningBackAsUnsavedDiscardRemovesIt)
{
    const RestoreCase &c = GetParam();
    smallKnowledgeBase().writeTo(path(QStringLiteral(".")));
    const QByteArray matrices = firstGoalDeleted(path(QStringLiteral(".")));
    const std::optional<QString> project =
        c.project ? std::optional<QString>(path(QStringLiteral("earlier.dtt"))) : std::nullopt;
    const RecoveryRecord left = leaveRecord(QStringLiteral("left"), matrices, project);
    if (c.restore)
        script.yes();
    else
        script.no();
    startAsIs();
    EXPECT_EQ(startupLog.filter(QStringLiteral("question: ")),
              QStringList{QStringLiteral("question: ") + questionFor(left)});
    // Either answer removes the record that was left.
    EXPECT_FALSE(QFile::exists(leftPath(QStringLiteral("left"))));

    // Restore gives the form as a refresh of the record's matrices leaves it, modified and with
    // the record's project; Discard gives the plain start-up form, unmodified and with no project.
    // Neither leaves an undo step.
    EXPECT_EQ(describe(form()), c.restore ? freshForm(matrices) : freshForm());
    EXPECT_EQ(form().model().workingBlock(), c.restore ? matrices : freshMatrices());
    EXPECT_EQ(app().history().commands().currentProject(), c.restore ? project : std::nullopt);
    EXPECT_EQ(form().model().isModified(), c.restore);
    for (int t = 0; t < kFormTextCount; ++t)
        EXPECT_EQ(view()->textLabel(static_cast<FormText>(t))->text(), form().text(static_cast<FormText>(t)));
    EXPECT_FALSE(frame()->command(QStringLiteral("ID_EDIT_UNDO"))->isEnabled());

    // Restored, the screening is this program's record at once.
    const QString own = app().recovery().recordPath();
    // Only a restored screening has something to recover, so only then is the program's own record
    // written, holding the same matrices and project.
    EXPECT_EQ(QFile::exists(own), c.restore);
    if (c.restore) {
        const std::optional<RecoveryRecord> record = RecoveryRecord::decode(readFile(own));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->matrices, matrices);
        EXPECT_EQ(record->project, project);
    }

    // Exit asks to save what was restored, as it asks for any unsaved screening.
    script.no();
    // The queued no answers the exit's save question, so nothing is saved and exit ends with
    // status 0.
    frame()->command(QStringLiteral("ID_APP_EXIT"))->trigger();
    EXPECT_EQ(script.log(), c.restore ? QStringList{kExitQuestion} : QStringList{});
    EXPECT_EQ(script.endStatus, 0);
    EXPECT_FALSE(QFile::exists(own));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RestoreTest,
    ::testing::Values(RestoreCase{"Restore", true, false}, RestoreCase{"RestoreWithItsProject", true, true},
                      RestoreCase{"Discard", false, false}, RestoreCase{"DiscardWithItsProject", false, true}),
    [](const ::testing::TestParamInfo<RestoreCase> &info) { return std::string(info.param.name); });

// Records that are not this start's to offer stay as they are.
struct NotOfferedCase {
    const char *name;
    // Changes the complete record before it is written.
    std::function<void(RecoveryRecord &)> make;
    // Given to startAsIs as its third value; only WithoutRecovery gives false.
    bool offer;
    bool running;  // its program still runs
};

class NotOfferedTest : public RecoveryTest, public ::testing::WithParamInterface<NotOfferedCase>
{
};

TEST_P(NotOfferedTest, TheRecordIsNeitherOfferedNorTouched)
{
    const NotOfferedCase &c = GetParam();
    smallKnowledgeBase().writeTo(path(QStringLiteral(".")));
    // leaveRecord serves only to build a complete record; its file is removed at once, so the one
    // written below is the only record in the folder.
    RecoveryRecord record = leaveRecord(QStringLiteral("scratch"), QByteArray(kMatrixSetBytes, '\0'));
    QFile::remove(leftPath(QStringLiteral("scratch")));
    c.make(record);
    QString recordPath = leftPath(QStringLiteral("left"));
    // Opened only for the running case and kept open until the test ends, so the record sits at
    // the path of a folder still in use.
    RecoveryFolder running(recordsFolder());
    if (c.running) {
        ASSERT_TRUE(running.open());
        recordPath = running.recordPath();
    }
    writeFile(recordPath, record.encode());

    startAsIs({QStringLiteral("."), std::nullopt, c.offer});
    EXPECT_EQ(startupLog.filter(QStringLiteral("question: ")), QStringList{});
    // The bytes read back equal those written, so the start-up neither removed nor rewrote the
    // record.
    EXPECT_EQ(readFile(recordPath), record.encode());
    EXPECT_EQ(describe(form()), freshForm());
}

// OfAnotherKnowledgeBase moves only the folder, leaving the fingerprint of the test's own folder.
INSTANTIATE_TEST_SUITE_P(
    Records, NotOfferedTest,
    ::testing::Values(NotOfferedCase{"OfAProgramThatStillRuns", [](RecoveryRecord &) {}, true, true},
                      NotOfferedCase{"OfAnotherKnowledgeBase",
                                     [](RecoveryRecord &r) { r.knowledgeBaseFolder += QStringLiteral("/elsewhere"); },
                                     true, false},
                      NotOfferedCase{"WithoutRecovery", [](RecoveryRecord &) {}, false, false}),
    [](const ::testing::TestParamInfo<NotOfferedCase> &info) { return std::string(info.param.name); });

TEST_F(RecoveryTest, RecordsLeftAreOfferedNewestFirstUntilOneIsRestored)
{
    smallKnowledgeBase().writeTo(path(QStringLiteral(".")));
    // Three records, 30, 20 and 10 minutes old, each with different matrices; no declines the
    // newest, c, and yes restores the next, b, so a is never asked about.
    QByteArray oldest(kMatrixSetBytes, '\0');
    QByteArray middle = oldest;
    middle[0] = 1;
    const QByteArray newest = firstGoalDeleted(path(QStringLiteral(".")));
    const RecoveryRecord first = leaveRecord(QStringLiteral("a"), oldest, std::nullopt, 30);
    const RecoveryRecord second = leaveRecord(QStringLiteral("b"), middle, std::nullopt, 20);
    const RecoveryRecord third = leaveRecord(QStringLiteral("c"), newest, std::nullopt, 10);
    script.no();
    script.yes();
    startAsIs();
    EXPECT_EQ(startupLog.filter(QStringLiteral("question: ")),
              (QStringList{QStringLiteral("question: ") + questionFor(third),
                           QStringLiteral("question: ") + questionFor(second)}));
    // Compared with a fresh form given middle and refreshed, not with middle's raw bytes, since
    // the expected value goes through the same refresh.
    EXPECT_EQ(form().model().workingBlock(), freshMatrices(middle));
    // A declined record and a restored one are both removed, while the one never asked about keeps
    // its exact bytes.
    EXPECT_FALSE(QFile::exists(leftPath(QStringLiteral("c"))));
    EXPECT_FALSE(QFile::exists(leftPath(QStringLiteral("b"))));
    EXPECT_EQ(readFile(leftPath(QStringLiteral("a"))), first.encode());
}

// --- the question as a person and a screen reader meet it ---------------------

enum class Reply { ClickRestore, ClickDiscard, Return, LetterR, LetterD, ScreenReaderRestore, ScreenReaderDiscard };

class RestoreQuestionTest : public RecoveryTest, public ::testing::WithParamInterface<Reply>
{
};

TEST_P(RestoreQuestionTest, OnlyRestoreOrDiscardAnswers)
{
    const Reply reply = GetParam();
    smallKnowledgeBase().writeTo(path(QStringLiteral(".")));
    const QByteArray matrices = firstGoalDeleted(path(QStringLiteral(".")));
    leaveRecord(QStringLiteral("left"), matrices);
    // Return is expected to pick the default button, Yes, so it counts as a restore along with the
    // click, the letter and the screen reader's press on Restore.
    const bool restore = reply == Reply::ClickRestore || reply == Reply::Return || reply == Reply::LetterR ||
                         reply == Reply::ScreenReaderRestore;

    bool openAfterEscape = false;
    bool openAfterCloseButton = false;
    QStringList buttonNames;
    // Runs when the question is on screen: neither Escape nor the window's close button may
    // dismiss it, then what a screen reader sees is checked, then the reply is given.
    script.onScreen([&](QDialog &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        openAfterEscape = box.isVisible();
        // Delivered at once rather than queued, so the visibility read next already reflects the
        // close request.
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(box.windowHandle());
        openAfterCloseButton = box.isVisible();

        // The question is a message box whose Yes and No buttons carry the names Restore and
        // Discard, as the checks below expect.
        auto &message = static_cast<QMessageBox &>(box);
        QAbstractButton *restoreButton = message.button(QMessageBox::Yes);
        QAbstractButton *discardButton = message.button(QMessageBox::No);
        QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(&box);
        QAccessibleInterface *restoreAccessible = QAccessible::queryAccessibleInterface(restoreButton);
        QAccessibleInterface *discardAccessible = QAccessible::queryAccessibleInterface(discardButton);
        // A screen reader meets an alert with two focusable buttons, Restore then Discard.
        EXPECT_EQ(dialog->role(), QAccessible::AlertMessage);
        for (QAccessibleInterface *button : {restoreAccessible, discardAccessible}) {
            EXPECT_EQ(button->role(), QAccessible::Button);
            EXPECT_TRUE(button->state().focusable);
            buttonNames << button->text(QAccessible::Name);
        }
        switch (reply) {
        case Reply::ClickRestore:
            QTest::mouseClick(restoreButton, Qt::LeftButton);
            break;
        case Reply::ClickDiscard:
            QTest::mouseClick(discardButton, Qt::LeftButton);
            break;
        case Reply::Return:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case Reply::LetterR:
            QTest::keyClick(&box, Qt::Key_R);
            break;
        case Reply::LetterD:
            QTest::keyClick(&box, Qt::Key_D);
            break;
        case Reply::ScreenReaderRestore:
        case Reply::ScreenReaderDiscard: {
            QAccessibleInterface *button = reply == Reply::ScreenReaderRestore ? restoreAccessible : discardAccessible;
            // An ASSERT here leaves only the handler, and the checks after startAsIs still run.
            ASSERT_TRUE(button->actionInterface());
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        }
    });
    startAsIs();

    // After startAsIs the answer shows in the form: the matrices and the modified flag follow
    // whether Restore was chosen, and the record is gone either way.
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(openAfterCloseButton);
    EXPECT_EQ(buttonNames, (QStringList{QStringLiteral("Restore"), QStringLiteral("Discard")}));
    EXPECT_EQ(form().model().workingBlock(), restore ? matrices : freshMatrices());
    EXPECT_EQ(form().model().isModified(), restore);
    EXPECT_FALSE(QFile::exists(leftPath(QStringLiteral("left"))));
}

// Indexed by the enum's value, so the names must stay in the order Reply declares.
const char *const kReplyNames[] = {"ClickRestore",        "ClickDiscard",       "Return", "LetterR", "LetterD",
                                   "ScreenReaderRestore", "ScreenReaderDiscard"};

INSTANTIATE_TEST_SUITE_P(Replies, RestoreQuestionTest,
                         ::testing::Values(Reply::ClickRestore, Reply::ClickDiscard, Reply::Return, Reply::LetterR,
                                           Reply::LetterD, Reply::ScreenReaderRestore, Reply::ScreenReaderDiscard),
                         [](const ::testing::TestParamInfo<Reply> &info) {
                             return std::string(kReplyNames[static_cast<int>(info.param)]);
                         });

}  // namespace

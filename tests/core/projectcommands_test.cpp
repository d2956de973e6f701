/*
 * Tests the project commands by driving a form through a scripted desktop. Each test starts a form
 * on a knowledge base written into a temporary folder and runs commands: save, open, restart,
 * exit, the close-box prompt, the two report levels and the explanation. It then checks the
 * desktop's log of dialogs, notices and viewer starts, the model's modified flag, its working
 * block and the form's lists. The save-prompt rows come from the shared SavePrompts table and run
 * as parameterised cases. The other tests cover failed writes, refused project files, report
 * output and the file observer.
 */
#include "commands/projectcommands.h"
#include "knowledgebasefixture.h"
#include "messages.h"
#include "permissionbits.h"
#include "reports/screeningreport.h"
#include "reports/suggestionexplanation.h"
#include "savepromptcases.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Collects the text of every entry in order, so a test can compare a whole list before and after a
// command.
QStringList items(const ListBox &list)
{
    QStringList texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts << list.GetText(i);
    return texts;
}

// The log entries expected when a file dialog opens: the direction, then its filter. Tests compare
// whole logs against these, so any change in wording breaks them all.
const QString kSaveProjectDialog = QStringLiteral("save: Path Files (*.dtt)");
const QString kOpenProjectDialog = QStringLiteral("open: Path Files (*.dtt)");
const QString kSaveReportDialog = QStringLiteral("save: Path Files (*.txt)");

// Gives the log entry expected for a notice. For example, noticeLine(Messages::kFileReadFailed) is
// "notice: " followed by that message.
QString noticeLine(const char *text)
{
    return QStringLiteral("notice: ") + QString::fromLatin1(text);
}

// A form started on a small dense knowledge base, as the program starts.
class ProjectCommandsTest : public ::testing::Test
{
protected:
    // Start-up must log nothing and must list more than one goal, so that removing goal 0 still
    // leaves a list whose regrowth after RESTART can be seen.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        KnowledgeBaseFixture::everyThirdColumnLinked().writeTo(dir.path());
        form.OnInitialUpdate(dir.path());
        ASSERT_TRUE(desktop.log.isEmpty()) << desktop.log.join(QLatin1Char('\n')).toStdString();
        ASSERT_GT(form.list(FormList::Goals).GetCount(), 1);
    }

    ScreeningModel &model() { return form.model(); }

    // Deletes a goal and a performance measure as the user would.
    void deleteSomething()
    {
        // Removes the first goal and the second measure through the form's own handlers. This
        // leaves working matrices that differ from the base, which later checks use to tell saved
        // working data from the knowledge base. The log and notices are cleared so that a test
        // sees only what its own command does.
        form.list(FormList::Goals).SetSel(0, true);
        form.OnDeleteGoals();
        form.list(FormList::Measures).SetSel(1, true);
        form.OnDeleteMeasures();
        ASSERT_TRUE(model().isModified());
        ASSERT_NE(model().workingMatrices(), model().baseMatrices());
        desktop.log.clear();
        desktop.notices.clear();
    }

    // Gets the base matrices' bytes by restoring a copy's working matrices from its base and
    // taking the copy's working block. The form's own model stays untouched.
    QByteArray baseBlock() const
    {
        ScreeningModel copy = form.model();
        copy.RestoreWorkingMatrices();
        return copy.workingBlock();
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString path(const char *name) const { return path(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    ScriptedDesktop desktop;
    ScreeningForm form{desktop};
    // Declared after the form and desktop, because members are built in declaration order and the
    // commands are built from both.
    ProjectCommands commands{form, desktop};
};

// --- the save prompts and the modified flag -----------------------------------

enum class Command { Restart, Exit, OfferToSave, Save };
// What the save dialog answers when it is shown.
enum class Choice { NotAsked, File, Cancel, Unwritable };

// One parameterised case. The label names the gtest instance, answer is what the yes/no question
// returns, and choice is what the save dialog returns. log is the exact desktop log expected, and
// saved says whether saved.dtt must hold the working block afterwards.
struct PromptCase {
    std::string label;
    Command command;
    bool modified;  // the modified flag before the command
    bool answer;    // to the question, when asked
    Choice choice;
    QStringList log;
    bool modifiedAfter;
    bool saved;
    // Exit and the close box: whether the program may end.
    bool mayEnd;
};

// Lets gtest print a failing parameter by its label rather than as raw bytes.
std::ostream &operator<<(std::ostream &os, const PromptCase &c)
{
    return os << c.label;
}

// The log entry for the program ending with status 0.
const QString kSaved = SavePrompts::kSaved;
const QString kNotCreated = SavePrompts::kNotCreated;
const QString kEnd = QStringLiteral("end: 0");

// The shared table for RESTART, Exit and the close box; Save Project, which
// asks nothing, as its own rows.
std::vector<PromptCase> promptCases()
{
    using SavePrompts::Answer;
    // Maps a table answer to the save dialog's behaviour. NothingToSave and No never reach the
    // dialog, so they give NotAsked. The three Yes answers give a chosen file, a cancel, or a path
    // the save cannot create.
    const auto choice = [](Answer answer) {
        switch (answer) {
        case Answer::NothingToSave:
        case Answer::No:
            break;
        case Answer::YesThenSaved:
            return Choice::File;
        case Answer::YesThenCancelled:
            return Choice::Cancel;
        case Answer::YesThenFailed:
            return Choice::Unwritable;
        }
        return Choice::NotAsked;
    };
    std::vector<PromptCase> cases;
    // Turns each table row into a case for one command. answer is true for every answer except No,
    // and mayEnd comes from the row's goesOn. For Exit, a row that goes on gets kEnd appended,
    // since exiting then ends the program at once.
    const auto add = [&](const char *prefix, Command command, const std::vector<SavePrompts::Row> &rows) {
        for (const SavePrompts::Row &row : rows) {
            QStringList log = row.log;
            // Exit ends the program at once when it may.
            if (command == Command::Exit && row.goesOn)
                log << kEnd;
            cases.push_back({std::string(prefix) + row.name, command, row.modifiedBefore(), row.answer != Answer::No,
                             choice(row.answer), log, row.modifiedAfter, row.saved, row.goesOn});
        }
    };
    // RESTART has its own rows, while Exit and the close box share the closing rows with the same
    // expected logs.
    add("Restart", Command::Restart, SavePrompts::restartRows());
    add("Exit", Command::Exit, SavePrompts::closingRows());
    add("Close", Command::OfferToSave, SavePrompts::closingRows());

    // Save Project rows: the dialog is always shown without a question, even with nothing to save.
    // A cancel keeps the flag set, and a failure also keeps it and adds the not-created notice.
    const QString &dialog = SavePrompts::kProjectDialog;
    cases.push_back(
        {"SaveWithNothingToSave", Command::Save, false, true, Choice::File, {dialog, kSaved}, false, true, true});
    cases.push_back({"SaveSaved", Command::Save, true, true, Choice::File, {dialog, kSaved}, false, true, true});
    cases.push_back({"SaveCancelled", Command::Save, true, true, Choice::Cancel, {dialog}, true, false, true});
    cases.push_back(
        {"SaveFailed", Command::Save, true, true, Choice::Unwritable, {dialog, kNotCreated}, true, false, true});
    return cases;
}

class SavePrompt : public ProjectCommandsTest, public ::testing::WithParamInterface<PromptCase>
{
};

TEST_P(SavePrompt, AsksSavesAndLeavesTheFlagAsTheTableSays)
{
    const PromptCase &c = GetParam();
    deleteSomething();
    // The flag is forced after deleteSomething, so the working matrices differ from the base even
    // in rows that say there is nothing to save. RESTART's restoring can then be seen in every
    // row.
    model().setModified(c.modified);
    const QByteArray before = model().workingBlock();
    const QStringList listsBefore = items(form.list(FormList::Goals));

    const QString projectPath = path("saved.dtt");
    // One answer is queued for the question. fileChoices then scripts the dialog: nullopt stands
    // for a cancel, and a path inside a folder that does not exist makes the save fail.
    desktop.answers = {c.answer};
    switch (c.choice) {
    case Choice::NotAsked:
        break;
    case Choice::File:
        desktop.fileChoices = {projectPath};
        break;
    case Choice::Cancel:
        desktop.fileChoices = {std::nullopt};
        break;
    case Choice::Unwritable:
        desktop.fileChoices = {path("no such folder/saved.dtt")};
        break;
    }

    switch (c.command) {
    case Command::Restart:
        commands.RestartProject();
        break;
    case Command::Exit:
        commands.ExitProgram();
        // The desktop records an end status only when the program is allowed to end.
        EXPECT_EQ(desktop.endStatus.has_value(), c.mayEnd);
        break;
    case Command::OfferToSave:
        EXPECT_EQ(commands.OfferToSaveBeforeClosing(), c.mayEnd);
        break;
    case Command::Save:
        commands.SaveProject();
        break;
    }

    EXPECT_EQ(desktop.log, c.log);
    EXPECT_EQ(model().isModified(), c.modifiedAfter);
    // A saved project must hold the working block as it was before the command. Otherwise
    // saved.dtt must not exist; the Unwritable choice aims elsewhere, so it never creates this
    // file.
    if (c.saved)
        EXPECT_EQ(readFile(projectPath), before) << "the project holds the working matrices of the moment";
    else
        EXPECT_FALSE(QFile::exists(projectPath));
    // Whenever the dialog was shown, it must offer the project filter, extension and initial name.
    if (c.choice != Choice::NotAsked) {
        ASSERT_TRUE(desktop.lastDialog);
        EXPECT_EQ(desktop.lastDialog->filter, QStringLiteral("Path Files (*.dtt)"));
        EXPECT_EQ(desktop.lastDialog->defaultExtension, QStringLiteral("dtt"));
        EXPECT_EQ(desktop.lastDialog->initialName, QStringLiteral("*.dtt"));
    }

    if (c.command == Command::Restart) {
        // All six working matrices come back from the base, and the lists
        // show them again.
        EXPECT_EQ(model().workingBlock(), baseBlock());
        EXPECT_EQ(model().workingMatrices(), model().baseMatrices());
        // The goal that deleteSomething removed is listed again, so the count grows.
        EXPECT_GT(form.list(FormList::Goals).GetCount(), listsBefore.size());
    } else {
        EXPECT_EQ(model().workingBlock(), before);
        EXPECT_EQ(items(form.list(FormList::Goals)), listsBefore);
    }
}

// Each row's label becomes the test name, so a failure names its command and state.
INSTANTIATE_TEST_SUITE_P(ProjectCommands, SavePrompt, ::testing::ValuesIn(promptCases()),
                         [](const ::testing::TestParamInfo<PromptCase> &info) { return info.param.label; });

// --- saving ------------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveStoresTheWorkingMatricesNotTheBase)
{
    deleteSomething();
    desktop.fileChoices = {path("project.dtt")};
    commands.SaveProject();
    const QByteArray saved = readFile(path("project.dtt"));
    // The saved file must be exactly one matrix set long, and equal to the working block rather
    // than the base.
    EXPECT_EQ(saved.size(), kMatrixSetBytes);
    EXPECT_EQ(saved, model().workingBlock());
    EXPECT_NE(saved, baseBlock());
}

TEST_F(ProjectCommandsTest, AFailedSaveLeavesTheOldFileAndTheFlag)
{
    deleteSomething();
    // A folder where the file should go: it cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.dtt/inside")));
    desktop.fileChoices = {path("taken.dtt")};
    commands.SaveProject();
    EXPECT_EQ(desktop.notices, QStringList{QString::fromLatin1(Messages::kFileCreationFailed)});
    EXPECT_TRUE(model().isModified());
    EXPECT_TRUE(QFileInfo(path("taken.dtt/inside")).isDir());

    // The first half still runs when permission bits are ignored; only the locked-folder half is
    // skipped.
    if (permissionBitsIgnored())
        return;
    const QByteArray old = QByteArray("an older project");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    writeFile(path("locked/old.dtt"), old);
    // The folder becomes read-only, so old.dtt inside it cannot be replaced. The check then proves
    // the old bytes survive and that a second notice appears.
    ASSERT_TRUE(QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    desktop.fileChoices = {path("locked/old.dtt")};
    commands.SaveProject();
    // Write permission comes back right after the command, so QTemporaryDir can still remove the
    // folder even if an expectation fails.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(desktop.notices.size(), 2);
    EXPECT_TRUE(model().isModified());
    EXPECT_EQ(readFile(path("locked/old.dtt")), old);
}

// --- opening -----------------------------------------------------------------

TEST_F(ProjectCommandsTest, SavedProjectOpensIntoAnotherFormAsItWas)
{
    deleteSomething();
    desktop.fileChoices = {path("project.dtt")};
    commands.SaveProject();

    // A separate form and desktop, started on the same knowledge base, must reproduce the working
    // block and every list from the file alone. Only the open dialog is logged.
    ScriptedDesktop otherDesktop;
    ScreeningForm other(otherDesktop);
    other.OnInitialUpdate(dir.path());
    ProjectCommands otherCommands(other, otherDesktop);
    otherDesktop.fileChoices = {path("project.dtt")};
    otherCommands.OpenProject();

    EXPECT_EQ(otherDesktop.log, QStringList{kOpenProjectDialog});
    EXPECT_EQ(other.model().workingBlock(), model().workingBlock());
    for (int l = 0; l < kFormListCount; ++l)
        EXPECT_EQ(items(other.list(FormList(l))), items(form.list(FormList(l)))) << "list " << l;
}

TEST_F(ProjectCommandsTest, OpenReplacesUnsavedDeletionsWithoutAsking)
{
    deleteSomething();
    // The knowledge base with goal 5 deleted instead, and cell values other
    // than 1 standing for links.
    ScreeningModel project = model();
    // Builds a project that differs from the current state: goal 5's links are cleared, and
    // measure 0's links are stored as 0xFF. The byte-for-byte comparison then proves that opening
    // keeps cell values unchanged.
    MatrixSet cells = project.baseMatrices();
    cells[Matrix::GoalObjective].clearRow(5);
    for (int c = 0; c < kObjectiveCount; ++c) {
        if (cells[Matrix::MeasureObjective].linked(0, c))
            cells[Matrix::MeasureObjective].setCell(0, c, 0xFF);
    }
    project.setWorkingMatrices(cells);
    const QByteArray block = project.workingBlock();
    writeFile(path("project.dtt"), block);

    desktop.fileChoices = {path("project.dtt")};
    commands.OpenProject();

    // Opening throws away the unsaved deletions without asking and clears the modified flag.
    EXPECT_EQ(desktop.log, QStringList{kOpenProjectDialog}) << "no question, no notice";
    EXPECT_FALSE(model().isModified());
    EXPECT_EQ(model().workingBlock(), block);
    // The lists were rebuilt from the opened matrices.
    const QStringList goals = items(form.list(FormList::Goals));
    EXPECT_TRUE(goals.contains(model().name(Catalogue::Goals, 0)));
    EXPECT_FALSE(goals.contains(model().name(Catalogue::Goals, 5)));
    // Every goal except goal 5 is listed, since goal 0 comes back from the opened matrices.
    EXPECT_EQ(goals.size(), kGoalCount - 1);
    ASSERT_TRUE(desktop.lastDialog);
    EXPECT_EQ(desktop.lastDialog->filter, QStringLiteral("Path Files (*.dtt)"));
}

TEST_F(ProjectCommandsTest, AfterOpenAResetRestoresTheKnowledgeBaseLinks)
{
    // Clears every measure's links in the project, so no measure is listed after opening it. The
    // reset must then take the links from the base, which opening leaves as the knowledge base.
    ScreeningModel project = model();
    for (int m = 0; m < kMeasureCount; ++m)
        project.clearWorkingRow(Matrix::MeasureObjective, m);
    writeFile(path("project.dtt"), project.workingBlock());
    desktop.fileChoices = {path("project.dtt")};
    commands.OpenProject();
    ASSERT_EQ(form.list(FormList::Measures).GetCount(), 0);

    form.OnResetMeasures();
    EXPECT_EQ(model().workingMatrices()[Matrix::MeasureObjective], model().baseMatrices()[Matrix::MeasureObjective]);
    EXPECT_GT(form.list(FormList::Measures).GetCount(), 0);
}

TEST_F(ProjectCommandsTest, OpenRefusesAnythingButOneFullSetAndChangesNothing)
{
    deleteSomething();
    const QByteArray before = model().workingBlock();
    std::array<QStringList, kFormListCount> listsBefore;
    for (int l = 0; l < kFormListCount; ++l)
        listsBefore[static_cast<size_t>(l)] = items(form.list(FormList(l)));

    struct Case {
        const char *label;
        QString path;
        std::optional<QByteArray> content;  // nothing: do not create the file
    };
    // A folder named like a project file, to be offered as one of the cases.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dtt")));
    const Case cases[] = {
        {"empty", path("empty.dtt"), QByteArray()},
        {"one byte short", path("short.dtt"), QByteArray(kMatrixSetBytes - 1, '\x01')},
        {"one byte long", path("long.dtt"), QByteArray(kMatrixSetBytes + 1, '\x01')},
        {"far too long", path("huge.dtt"), QByteArray(16 * kMatrixSetBytes, '\x01')},
        {"a folder", path("folder.dtt"), std::nullopt},
        {"missing", path("missing.dtt"), std::nullopt},
    };
    // The files are written as each case comes up, and missing.dtt is never created. Every case
    // must log the open dialog, then the read-failed notice, and leave the model, its flag and all
    // lists as they were.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.content)
            writeFile(c.path, *c.content);
        desktop.log.clear();
        desktop.fileChoices = {c.path};
        commands.OpenProject();
        EXPECT_EQ(desktop.log, QStringList({kOpenProjectDialog, noticeLine(Messages::kFileReadFailed)}));
        EXPECT_TRUE(model().isModified());
        EXPECT_EQ(model().workingBlock(), before);
        for (int l = 0; l < kFormListCount; ++l)
            EXPECT_EQ(items(form.list(FormList(l))), listsBefore[static_cast<size_t>(l)]) << "list " << l;
    }
}

TEST_F(ProjectCommandsTest, OpenRefusesAnUnreadableFile)
{
    if (const char *why = permissionBitsIgnored())
        GTEST_SKIP() << why;
    deleteSomething();
    const QByteArray before = model().workingBlock();
    writeFile(path("locked.dtt"), QByteArray(kMatrixSetBytes, '\0'));
    // Only the owner's write bit stays, so the file exists with the right size but cannot be read.
    ASSERT_TRUE(QFile::setPermissions(path("locked.dtt"), QFileDevice::WriteOwner));
    desktop.fileChoices = {path("locked.dtt")};
    commands.OpenProject();
    EXPECT_EQ(desktop.notices, QStringList{QString::fromLatin1(Messages::kFileReadFailed)});
    EXPECT_TRUE(model().isModified());
    EXPECT_EQ(model().workingBlock(), before);
}

TEST_F(ProjectCommandsTest, CancelledOpenChangesNothing)
{
    deleteSomething();
    const QByteArray before = model().workingBlock();
    // No file choice is queued, and the expected log shows only the dialog with no notice: an open
    // that gets no file is treated as a cancel.
    commands.OpenProject();
    EXPECT_EQ(desktop.log, QStringList{kOpenProjectDialog});
    EXPECT_TRUE(model().isModified());
    EXPECT_EQ(model().workingBlock(), before);
}

// --- reports and the explanation --------------------------------------------

// The commands that write a text file chosen in the same dialog and open it
// in the viewer: the two report levels and the explanation.
struct TextCommand {
    // run invokes the command. expected computes the bytes the file must hold, from the state
    // after the run. firstLine is the title, ending in CR LF.
    const char *name;
    void (*run)(ProjectCommands &commands);
    QByteArray (*expected)(const ProjectCommands &commands, const ScreeningForm &form);
    const char *firstLine;
};

const TextCommand kTextCommands[] = {
    {"level 1", [](ProjectCommands &c) { c.GenerateReport(false); },
     [](const ProjectCommands &, const ScreeningForm &f) { return ScreeningReport::build(f.model(), false); },
     "System Report (Level 1)\r\n"},
    {"level 2", [](ProjectCommands &c) { c.GenerateReport(true); },
     [](const ProjectCommands &, const ScreeningForm &f) { return ScreeningReport::build(f.model(), true); },
     "System Report (Level 2)\r\n"},
    {"explanation", [](ProjectCommands &c) { c.ExplainSuggestions(); },
     [](const ProjectCommands &c, const ScreeningForm &f) {
         // The explanation's text depends on the commands' current explanation source, so the
         // expected bytes are built from that same source.
         return SuggestionExplanation(f.model()).text(c.explanationSource());
     },
     "Explanation of the Suggested Strategies\r\n"},
};

TEST_F(ProjectCommandsTest, ReportIsWrittenAndShownWithoutTouchingTheProject)
{
    deleteSomething();
    const QByteArray before = model().workingBlock();
    for (const TextCommand &command : kTextCommands) {
        SCOPED_TRACE(command.name);
        const QString report = path(QString::fromLatin1(command.name) + QStringLiteral(".txt"));
        // A larger file is written first, so the exact comparison below proves the report replaces
        // it entirely instead of overwriting only its start.
        writeFile(report, QByteArray(100000, 'x'));  // an older, longer file is replaced
        desktop.log.clear();
        desktop.viewerPaths.clear();
        desktop.fileChoices = {report};
        command.run(commands);

        // The log shows the report dialog, then the viewer started with the chosen path.
        EXPECT_EQ(desktop.log, QStringList({kSaveReportDialog, QStringLiteral("viewer: ") + report}));
        EXPECT_EQ(readFile(report), command.expected(commands, form));
        EXPECT_TRUE(readFile(report).startsWith(command.firstLine));
        EXPECT_TRUE(model().isModified());
        EXPECT_EQ(model().workingBlock(), before);
        ASSERT_TRUE(desktop.lastDialog);
        EXPECT_EQ(desktop.lastDialog->filter, QStringLiteral("Path Files (*.txt)"));
        EXPECT_EQ(desktop.lastDialog->defaultExtension, QStringLiteral("txt"));
        EXPECT_EQ(desktop.lastDialog->initialName, QStringLiteral("*.txt"));
    }
}

TEST_F(ProjectCommandsTest, ViewerGetsThePathExactlyAsChosen)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows file names hold no quotes and no line feeds";
#endif
    // The name holds shell metacharacters, quotes, non-Latin letters and a line feed. The viewer
    // must still receive exactly this string, and no notice may appear.
    const QString odd = path(QStringLiteral("a report; \"quoted\" 'too' $HOME `x` & \u00e9\u4e2d\nsecond line.txt"));
    desktop.fileChoices = {odd};
    commands.GenerateReport(false);
    EXPECT_EQ(desktop.viewerPaths, QStringList{odd});
    EXPECT_TRUE(desktop.notices.isEmpty());
    EXPECT_EQ(readFile(odd), ScreeningReport::build(model(), false));

    // Longer than any fixed path buffer: used in full.
    const QString folder = path(QString(200, QLatin1Char('f')));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString longPath = folder + QLatin1Char('/') + QString(200, QLatin1Char('r')) + QStringLiteral(".txt");
    desktop.fileChoices = {longPath};
    commands.GenerateReport(true);
    EXPECT_EQ(desktop.viewerPaths, QStringList({odd, longPath}));
    EXPECT_EQ(readFile(longPath), ScreeningReport::build(model(), true));
}

// Unlike a cancelled open, a cancelled report dialog shows the file-creation notice, and no viewer
// starts for any of the three commands.
TEST_F(ProjectCommandsTest, CancelledReportDialogWritesNothing)
{
    for (const TextCommand &command : kTextCommands) {
        SCOPED_TRACE(command.name);
        desktop.log.clear();
        desktop.fileChoices = {std::nullopt};
        command.run(commands);
        EXPECT_EQ(desktop.log, QStringList({kSaveReportDialog, noticeLine(Messages::kFileCreationFailed)}));
    }
    EXPECT_TRUE(desktop.viewerPaths.isEmpty());
}

TEST_F(ProjectCommandsTest, UnwritableReportStartsNoViewer)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.txt/inside")));
    for (const TextCommand &command : kTextCommands) {
        // Three targets that cannot take a report: a path in a missing folder, an existing folder,
        // and an empty path. Each must log the report-creation notice, create no folder and leave
        // the existing folder in place.
        for (const QString &target : {path("no such folder/report.txt"), path("folder.txt"), QString()}) {
            SCOPED_TRACE(std::string(command.name) + ": " + target.toStdString());
            desktop.log.clear();
            desktop.fileChoices = {target};
            command.run(commands);
            EXPECT_EQ(desktop.log, QStringList({kSaveReportDialog, noticeLine(Messages::kReportCreationFailed)}));
        }
    }
    EXPECT_TRUE(desktop.viewerPaths.isEmpty());
    EXPECT_FALSE(QFile::exists(path("no such folder")));
    EXPECT_TRUE(QFileInfo(path("folder.txt/inside")).isDir());
}

TEST_F(ProjectCommandsTest, AViewerThatCannotStartIsReportedWithThePath)
{
    // The viewer refuses to start, yet the file is still written. The only notice names the path
    // with native separators.
    desktop.viewerStarts = false;
    for (const TextCommand &command : kTextCommands) {
        SCOPED_TRACE(command.name);
        desktop.notices.clear();
        const QString report = path("report.txt");
        desktop.fileChoices = {report};
        command.run(commands);
        EXPECT_EQ(desktop.notices,
                  QStringList{QStringLiteral("The report was saved to %1, but no text viewer could be started.")
                                  .arg(QDir::toNativeSeparators(report))});
        EXPECT_EQ(readFile(report), command.expected(commands, form));
    }
}

// Whoever keeps a list of recent projects hears of each file opened or
// saved, and of nothing that failed.
TEST_F(ProjectCommandsTest, TellsItsObserverOfEachFileOpenedOrSaved)
{
    QStringList heard;
    // Records each event as "opened" or "saved" followed by the file name. The failed save and the
    // failed open must add nothing, and the current project ends as a.dtt.
    commands.setFileObserver([&](ProjectCommands::FileEvent event, const QString &file) {
        heard << (event == ProjectCommands::FileEvent::Opened ? QStringLiteral("opened ") : QStringLiteral("saved ")) +
                     QFileInfo(file).fileName();
    });
    ASSERT_TRUE(commands.SaveProjectFile(path("a.dtt")));
    EXPECT_FALSE(commands.SaveProjectFile(path("no such folder/b.dtt")));
    EXPECT_FALSE(commands.OpenProjectFile(path("missing.dtt")));
    ASSERT_TRUE(commands.OpenProjectFile(path("a.dtt")));
    EXPECT_EQ(heard, (QStringList{"saved a.dtt", "opened a.dtt"}));
    EXPECT_EQ(commands.currentProject(), path("a.dtt"));
    // Clearing the current project also removes it from the explanation's source.
    commands.setCurrentProject(std::nullopt);
    EXPECT_EQ(commands.explanationSource().project, std::nullopt);
}

// The explanation's header names the project last opened or saved, until
// RESTART or New.
TEST_F(ProjectCommandsTest, ExplanationNamesTheProjectOpenOrSaved)
{
    const auto header = [&] {
        return SuggestionExplanation(model()).text(commands.explanationSource()).split('\n').mid(2, 2);
    };
    // The expected paths use native separators and the local 8-bit file name encoding, as the
    // header is built from them.
    const QByteArray folderLine =
        "Knowledge base: " + QFile::encodeName(QDir::toNativeSeparators(QDir(dir.path()).absolutePath())) + "\r";
    const QByteArray saved = "Project: " + QFile::encodeName(QDir::toNativeSeparators(path("saved.dtt"))) + "\r";
    const QByteArray opened = "Project: " + QFile::encodeName(QDir::toNativeSeparators(path("opened.dtt"))) + "\r";
    // opened.dtt holds a valid full set, so opening it succeeds.
    writeFile(path("opened.dtt"), baseBlock());

    struct Step {
        const char *name;
        std::function<void()> run;
        QList<QByteArray> header;
    };
    // The steps run in order and each one builds on the one before. A failed open keeps the saved
    // name, a failed save keeps the opened name, and RESTART leaves the project line empty again.
    const Step steps[] = {
        {"start-up", [] {}, {folderLine, "\r"}},
        {"saved", [&] { ASSERT_TRUE(commands.SaveProjectFile(path("saved.dtt"))); }, {folderLine, saved}},
        {"failed open", [&] { EXPECT_FALSE(commands.OpenProjectFile(path("missing.dtt"))); }, {folderLine, saved}},
        {"opened", [&] { ASSERT_TRUE(commands.OpenProjectFile(path("opened.dtt"))); }, {folderLine, opened}},
        {"failed save",
         [&] { EXPECT_FALSE(commands.SaveProjectFile(path("no such folder/x.dtt"))); },
         {folderLine, opened}},
        {"restarted", [&] { commands.RestartProject(); }, {folderLine, "\r"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(header(), step.header);
    }
}

}  // namespace

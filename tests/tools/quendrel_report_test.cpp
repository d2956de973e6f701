// Runs quendrel-report as a user would and compares its bytes with those
// that the program's own report command writes.

#include "commands/projectcommands.h"
#include "knowledgebasefixture.h"
#include "messages.h"
#include "reports/suggestionexplanation.h"
#include "scripteddesktop.h"
#include "toolrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Starts the built quendrel-report binary, whose path comes from the TOOL_PATH build macro.
// Relative directory arguments such as "kb" in the cases below resolve against the given working
// directory.
ToolRun runReport(const QStringList &arguments, const QString &workingDirectory)
{
    return runTool(QStringLiteral(TOOL_PATH), arguments, inDirectory(workingDirectory));
}

// A small knowledge base with a few deletions' worth of structure: some
// goals without objectives, a Latin-1 name and a name without line end at
// the very end of the file.
KnowledgeBaseFixture smallKnowledgeBase()
{
    KnowledgeBaseFixture kb;
    for (Matrix m : kAllMatrices) {
        for (int r = 0; r < rowCount(m); ++r) {
            // In row r the links start at column r % 4 and step by 5. So row 0 links columns 0, 5,
            // 10 and so on, row 3 links 3, 8, 13, and row 5 starts again at column 1.
            for (int c = r % 4; c < columnCount(m); c += 5)
                kb.link(m, r, c);
        }
    }
    // Row 3 of the goal–objective matrix is emptied after the loop, so every link the loop gave
    // that row is gone.
    kb.cells[Matrix::GoalObjective].clearRow(3);
    // Goal 1 gets a name holding code point 0xDF, outside ASCII, so the byte comparisons below
    // also cover how that character is written.
    kb.name(Catalogue::Goals, 1) = QStringLiteral("Stra") + QChar(0xDF) + QStringLiteral("enbau");
    return kb;
}

class QuendrelReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir removes itself with the fixture, so each test starts from a directory
        // holding only what SetUp writes.
        ASSERT_TRUE(dir.isValid());
        knowledgeBase = dir.filePath(QStringLiteral("kb"));
        ASSERT_TRUE(QDir().mkpath(knowledgeBase));
        QByteArray paras = smallKnowledgeBase().parasText(true);
        paras.chop(2);  // the last name ends without a line end
        // Both the in-process program and the tool read these two files from kb, so any difference
        // in output comes from the code, not the data.
        writeFile(knowledgeBase + QStringLiteral("/paras.txt"), paras);
        writeFile(knowledgeBase + QStringLiteral("/matrices.txt"), smallKnowledgeBase().matricesText());
    }

    // The file that the program's report command writes, after opening the
    // project when one is given.
    QByteArray programReport(bool detailed, const QString &project = QString())
    {
        // The lambda captures the level by value; programText runs it only after the form is set
        // up and any project is open.
        return programText([detailed](ProjectCommands &commands) { commands.GenerateReport(detailed); }, project);
    }

    // The explanation that the program's Explain Suggestions writes, after
    // opening the project when one is given.
    QByteArray programExplanation(const QString &project = QString())
    {
        return programText([](ProjectCommands &commands) { commands.ExplainSuggestions(); }, project);
    }

    // The file that one of the program's text commands writes.
    QByteArray programText(const std::function<void(ProjectCommands &)> &command, const QString &project)
    {
        // Each call builds a fresh scripted desktop, form and commands, so nothing carries over
        // between calls. The form loads the knowledge base before any command runs.
        ScriptedDesktop desktop;
        ScreeningForm form(desktop);
        form.OnInitialUpdate(knowledgeBase);
        ProjectCommands commands(form, desktop);
        if (!project.isEmpty()) {
            // The scripted desktop answers the open dialog with the project path. fileChoices is
            // set again before the command, so the next dialog gets the output path.
            desktop.fileChoices = {project};
            commands.OpenProject();
        }
        // Every call uses this one file name, which has a space in it. Each call overwrites the
        // last result, and the bytes are read back at once.
        const QString path = dir.filePath(QStringLiteral("program text.txt"));
        desktop.fileChoices = {path};
        command(commands);
        // The command must have shown exactly this file in a viewer and raised no notice; any
        // notice text is printed with the failure.
        EXPECT_EQ(desktop.viewerPaths, QStringList{path});
        EXPECT_TRUE(desktop.notices.isEmpty()) << desktop.notices.join(QLatin1Char('\n')).toStdString();
        return readFile(path);
    }

    // A project saved by the program after deleting the first two goals.
    QString savedProject()
    {
        ScriptedDesktop desktop;
        ScreeningForm form(desktop);
        form.OnInitialUpdate(knowledgeBase);
        // Deleting the first two goals makes the saved project differ from the plain knowledge
        // base, which the tests below check with ASSERT_NE.
        form.list(FormList::Goals).SetSel(0, true);
        form.list(FormList::Goals).SetSel(1, true);
        form.OnDeleteGoals();
        const QString path = dir.filePath(QStringLiteral("project.dtt"));
        desktop.fileChoices = {path};
        ProjectCommands(form, desktop).SaveProject();
        // Exactly one notice is allowed: the project-saved message.
        EXPECT_EQ(desktop.notices, QStringList{QString::fromLatin1(Messages::kProjectSaved)});
        return path;
    }

    QTemporaryDir dir;
    QString knowledgeBase;
};

TEST_F(QuendrelReportTest, WritesTheProgramsBytesAtBothLevels)
{
    const QByteArray level1 = programReport(false);
    const QByteArray level2 = programReport(true);
    // If both levels gave the same bytes, the cases below could not tell a wrong level from the
    // right one.
    ASSERT_NE(level1, level2);

    struct Case {
        const char *label;
        QStringList arguments;
        QString workingDirectory;
        // expected refers to level1 or level2, which outlive the cases array, so the report bytes
        // are not copied for each case.
        const QByteArray &expected;
    };
    // The cases cover the default level with kb as the working directory, and a level value both
    // space-separated and joined. They also cover an absolute directory argument and a relative
    // one ("kb", resolved against dir.path()).
    const Case cases[] = {
        {"default level, current directory", {}, knowledgeBase, level1},
        {"level 1, directory given",
         {QStringLiteral("--level"), QStringLiteral("1"), knowledgeBase},
         dir.path(),
         level1},
        {"level 2", {QStringLiteral("--level"), QStringLiteral("2"), knowledgeBase}, dir.path(), level2},
        {"level 2, joined form", {QStringLiteral("--level=2"), QStringLiteral("kb")}, dir.path(), level2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const ToolRun run = runReport(c.arguments, c.workingDirectory);
        // If the process did not finish, its exit code and output mean nothing, so the test stops
        // here.
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        // Standard output must equal the program's file byte for byte, line ends and the non-ASCII
        // name included.
        EXPECT_EQ(run.out, c.expected);
    }
}

TEST_F(QuendrelReportTest, OpensAProjectAsTheProgramDoes)
{
    const QString project = savedProject();
    const QByteArray expected = programReport(true, project);
    // The saved project must change the level-2 report; otherwise a tool that ignored --project
    // would still pass.
    ASSERT_NE(expected, programReport(true));

    const ToolRun run =
        runReport({QStringLiteral("--project"), project, QStringLiteral("--level"), QStringLiteral("2"), knowledgeBase},
                  dir.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected);
}

TEST_F(QuendrelReportTest, ExplainsAsTheProgramDoes)
{
    const QString project = savedProject();
    const QByteArray withoutProject = programExplanation();
    const QByteArray withProject = programExplanation(project);
    // With a project, the explanation names it on a line of its own, with native separators and
    // the file-name encoding. Without a project there is no such line, so the two expected texts
    // differ.
    ASSERT_TRUE(withProject.contains("\r\nProject: " + QFile::encodeName(QDir::toNativeSeparators(project)) + "\r\n"));
    ASSERT_FALSE(withoutProject.contains("\r\nProject: "));
    const QString output = dir.filePath(QStringLiteral("why.txt"));

    struct Case {
        const char *label;
        QStringList arguments;
        QString workingDirectory;
        const QByteArray &expected;
        bool toFile;
    };
    // "directory given" puts the directory before --explain, and "output file" uses the joined
    // --project= form. Together the cases cover option order and both ways of giving a value.
    const Case cases[] = {
        {"current directory", {QStringLiteral("--explain")}, knowledgeBase, withoutProject, false},
        {"directory given", {QStringLiteral("kb"), QStringLiteral("--explain")}, dir.path(), withoutProject, false},
        {"project",
         {QStringLiteral("--explain"), QStringLiteral("--project"), project, knowledgeBase},
         dir.path(),
         withProject,
         false},
        {"output file",
         {QStringLiteral("--explain"), QStringLiteral("--project=") + project, QStringLiteral("--output"), output,
          knowledgeBase},
         dir.path(),
         withProject,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const ToolRun run = runReport(c.arguments, c.workingDirectory);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        // With --output the text is read from the file, and standard output must stay empty.
        EXPECT_EQ(c.toFile ? readFile(output) : run.out, c.expected);
        if (c.toFile) {
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
}

TEST_F(QuendrelReportTest, ExplainsInJsonWhatTheFormSuggests)
{
    const QString project = savedProject();
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    form.OnInitialUpdate(knowledgeBase);
    // The form opens the same project in-process, so its model is what the tool's JSON should
    // describe.
    ASSERT_TRUE(ProjectCommands(form, desktop).OpenProjectFile(project));

    const ToolRun run = runReport(
        {QStringLiteral("--json"), QStringLiteral("--project"), project, QStringLiteral("--explain"), knowledgeBase},
        dir.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, SuggestionExplanation(form.model()).json());

    QJsonParseError error;
    // A parse error leaves an empty document. error is checked next, so that bad JSON is told
    // apart from a missing "strategies" key.
    const QJsonArray strategies =
        QJsonDocument::fromJson(run.out, &error).object().value(QStringLiteral("strategies")).toArray();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // There is one entry per strategy, whether suggested or not.
    ASSERT_EQ(strategies.size(), kStrategyCount);
    QStringList suggested;
    for (const QJsonValue &value : strategies) {
        const QJsonObject strategy = value.toObject();
        // Each suggested name gets a '\n' so that it compares equal with the list box's item
        // texts.
        if (strategy.value(QStringLiteral("suggested")).toBool())
            suggested << strategy.value(QStringLiteral("name")).toString() + QLatin1Char('\n');
    }
    QStringList listed;
    const ListBox &list = form.list(FormList::Strategies);
    for (int i = 0; i < list.GetCount(); ++i)
        listed << list.GetText(i);
    // Sorting makes the comparison ignore the order the form shows the items in; the suggested
    // names keep their JSON order.
    listed.sort();
    // A non-empty list keeps the test from passing when neither side suggests anything.
    EXPECT_FALSE(listed.isEmpty());
    EXPECT_EQ(suggested, listed);
}

TEST_F(QuendrelReportTest, WritesTheOutputFileWhole)
{
    // The name holds a space, a semicolon, quotes and a dollar sign, characters a shell treats
    // specially. The path must reach the file system as it stands.
    const QString output = dir.filePath(QStringLiteral("out dir/report; 'one' $x.txt"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out dir"))));
    // The old file holds 50000 'x' bytes; any of them left behind makes the comparison with the
    // program's report fail.
    writeFile(output, QByteArray(50000, 'x'));
    const ToolRun run = runReport({QStringLiteral("--output"), output, knowledgeBase}, dir.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(readFile(output), programReport(false));
}

TEST_F(QuendrelReportTest, FailsWithTheProgramsMessageAndWritesNothing)
{
    const QString empty = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString shortProject = dir.filePath(QStringLiteral("short.dtt"));
    // The project is one byte short of kMatrixSetBytes, so reading it must fail with the file-read
    // message.
    writeFile(shortProject, QByteArray(kMatrixSetBytes - 1, '\x01'));
    const QString output = dir.filePath(QStringLiteral("report.txt"));
    const QString parasOnly = dir.filePath(QStringLiteral("paras only"));
    ASSERT_TRUE(QDir().mkpath(parasOnly));
    // parasOnly has a valid paras.txt but no matrices.txt.
    writeFile(parasOnly + QStringLiteral("/paras.txt"), smallKnowledgeBase().parasText());

    struct Case {
        const char *label;
        QStringList arguments;
        QByteArray message;
    };
    const Case cases[] = {
        {"no knowledge base", {empty}, Messages::kParametersNotFound},
        {"no matrix file", {QStringLiteral("--level"), QStringLiteral("2"), parasOnly}, Messages::kMatricesNotFound},
        {"short project", {QStringLiteral("--project"), shortProject, knowledgeBase}, Messages::kFileReadFailed},
        {"missing project",
         {QStringLiteral("--project"), dir.filePath(QStringLiteral("none.dtt")), knowledgeBase},
         Messages::kFileReadFailed},
        {"project is a folder", {QStringLiteral("--project"), empty, knowledgeBase}, Messages::kFileReadFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each failing case is repeated plain, with --output, with --explain, and with --explain
        // --json --output. This checks that the same message and exit 1 come whatever is asked
        // for.
        for (const QStringList &more :
             {QStringList(), QStringList{QStringLiteral("--output"), output}, QStringList{QStringLiteral("--explain")},
              QStringList{QStringLiteral("--explain"), QStringLiteral("--json"), QStringLiteral("--output"), output}}) {
            // --explain together with --level ends with exit 2 and a usage message instead of the
            // tested message, so those pairs are left out.
            if (more.contains(QStringLiteral("--explain")) && c.arguments.contains(QStringLiteral("--level")))
                continue;  // a usage error
            SCOPED_TRACE(more.join(QLatin1Char(' ')).toStdString());
            const QStringList arguments = c.arguments + more;
            const ToolRun run = runReport(arguments, dir.path());
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
            // The output file must not exist afterwards, whichever way the run failed.
            EXPECT_FALSE(QFile::exists(output));
        }
    }

    // A broken matrix file alone is enough to stop.
    writeFile(empty + QStringLiteral("/paras.txt"), smallKnowledgeBase().parasText());
    // paras.txt is valid here and the matrix text is one the tool rejects, so the matrix file
    // alone causes the failure.
    writeFile(empty + QStringLiteral("/matrices.txt"), "Relation matrices\nX marks a link\nX -\n");
    const ToolRun run = runReport({empty}, dir.path());
    // Only exit 1 and some message are required, not a particular text.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_TRUE(run.out.isEmpty());
}

TEST_F(QuendrelReportTest, AnUnwritableOutputIsReported)
{
    // The folder "missing" does not exist, so the output file cannot be created.
    const ToolRun run = runReport(
        {QStringLiteral("--output"), dir.filePath(QStringLiteral("missing/report.txt")), knowledgeBase}, dir.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(Messages::kReportCreationFailed)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST_F(QuendrelReportTest, UsageErrorsExitWithTwo)
{
    // Each list is a usage error. They cover a level outside 1–2, an empty or absent value, a
    // repeated level, and --project or --output without a value. They also cover unknown long and
    // short options, two directories, --json without --explain, and --explain with a level.
    const QStringList cases[] = {
        {QStringLiteral("--level"), QStringLiteral("3")},
        {QStringLiteral("--level=")},
        {QStringLiteral("--level")},
        {QStringLiteral("--level"), QStringLiteral("1"), QStringLiteral("--level"), QStringLiteral("2")},
        {QStringLiteral("--project")},
        {QStringLiteral("--output")},
        {QStringLiteral("--bogus")},
        {QStringLiteral("-x")},
        {knowledgeBase, knowledgeBase},
        {QStringLiteral("--json")},
        {QStringLiteral("--explain"), QStringLiteral("--level"), QStringLiteral("1")},
        {QStringLiteral("--level=2"), QStringLiteral("--json"), QStringLiteral("--explain")},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        // Running inside a valid knowledge base means exit 2 can only come from the arguments.
        const ToolRun run = runReport(arguments, knowledgeBase);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("usage: quendrel-report")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << "no report";
    }

    // --help exits 0 and prints the usage on standard output, not on standard error.
    const ToolRun help = runReport({QStringLiteral("--help")}, knowledgeBase);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("usage: quendrel-report"));
}

}  // namespace

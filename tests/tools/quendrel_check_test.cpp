/*
 * Tests the checker program by running it as a separate process on data files that a
 * knowledge-base fixture writes into a temporary directory. SetUp gives one goal a non-ASCII name,
 * sets three matrix links and writes the files; some tests then overwrite a file with a changed
 * copy. Each test runs the tool either plainly, reading its text output, or with --json, reading
 * the parsed object. The exit code is 0 when both files load, even with warnings, 1 when a file is
 * missing or malformed, and 2 for usage errors. json() saves the exit code in a member, so
 * exitCode is read only after json() has run.
 */
#include "knowledgebasefixture.h"
#include "toolrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ToolRun check(const QStringList &arguments, const QString &workingDirectory = QString())
{
    // EXPECT_TRUE does not stop the test, so a run that did not finish is still returned and its
    // output checked.
    const ToolRun run = runTool(QStringLiteral(TOOL_PATH), arguments, inDirectory(workingDirectory));
    EXPECT_TRUE(run.finished);
    return run;
}

class QuendrelCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The é tests that a non-ASCII name comes back unchanged. The three links, at (0, 22),
        // (50, 235) and (9, 0), are the cells later tests read back.
        kb.name(Catalogue::Goals, 3) = QString::fromUtf8("Caf\u00e9 goal");
        kb.link(Matrix::GoalObjective, 0, 22);
        kb.link(Matrix::MeasureSpecific, 50, 235);
        kb.link(Matrix::StrategyContractTerm, 9, 0);
        kb.writeTo(dir.path());
    }

    QJsonObject json(const QString &directory)
    {
        // The directory is passed as an argument here, not as the working directory. A parse
        // failure is reported together with the raw output, and the object returned is then empty.
        const ToolRun run = check({QStringLiteral("--json"), directory});
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        exitCode = run.exitCode;
        return doc.object();
    }

    QTemporaryDir dir;
    KnowledgeBaseFixture kb;
    // Stays -1 until json() has run.
    int exitCode = -1;
};

}  // namespace

TEST_F(QuendrelCheckTest, WellFormedFilesLoadAndTheSummaryCountsThem)
{
    // With no arguments and the data directory as the working directory, the tool finds the files
    // there.
    const ToolRun run = check({}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    const QString out = QString::fromLocal8Bit(run.out);
    EXPECT_TRUE(out.contains(QStringLiteral("paras.txt: loaded\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("  SpecificMeasures: 236 of 236 names\n")));
    // Only one GoalObjective cell was set in SetUp, so the count is 1.
    EXPECT_TRUE(out.contains(QStringLiteral("  GoalObjective: 1 links\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("matrices.txt: loaded\n")));
}

TEST_F(QuendrelCheckTest, JsonHoldsEveryNameAsLoadedAndEveryBaseCell)
{
    QByteArray paras = kb.parasText();
    paras.chop(1);  // the last name loses its line feed
    writeFile(dir.filePath(QStringLiteral("paras.txt")), paras);

    const QJsonObject root = json(dir.path());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(root.value(QStringLiteral("messages")).toArray().size(), 0);
    EXPECT_EQ(root.value(QStringLiteral("warnings")).toArray(), QJsonArray());
    EXPECT_TRUE(root.value(QStringLiteral("parametersLoaded")).toBool());
    EXPECT_TRUE(root.value(QStringLiteral("matricesLoaded")).toBool());

    const QJsonObject catalogues = root.value(QStringLiteral("catalogues")).toObject();
    for (Catalogue c : kAllCatalogues)
        EXPECT_EQ(catalogues.value(QLatin1String(catalogueKey(c))).toArray().size(), capacity(c)) << catalogueKey(c);
    const QJsonArray goals = catalogues.value(QStringLiteral("Goals")).toArray();
    // Names are kept as loaded, line feed included.
    EXPECT_EQ(goals.at(3).toString(), QString::fromUtf8("Caf\u00e9 goal\n"));
    const QJsonArray specific = catalogues.value(QStringLiteral("SpecificMeasures")).toArray();
    // The last specific measure lost its line feed, so its name equals the default name without
    // one.
    EXPECT_EQ(specific.at(235).toString(), KnowledgeBaseFixture::defaultName(Catalogue::SpecificMeasures, 235));

    const QJsonObject matrices = root.value(QStringLiteral("matrices")).toObject();
    for (Matrix m : kAllMatrices) {
        const QJsonArray rows = matrices.value(QLatin1String(matrixKey(m))).toArray();
        // Each row is a string of one character per column, so a wrong count fails at the first
        // row.
        ASSERT_EQ(rows.size(), rowCount(m)) << matrixKey(m);
        for (const QJsonValue &row : rows)
            ASSERT_EQ(row.toString().size(), columnCount(m));
    }
    // The row is 22 zeros and a '1', so the link at column 22 is the row's last cell.
    EXPECT_EQ(matrices.value(QStringLiteral("GoalObjective")).toArray().at(0).toString(),
              QString(22, QLatin1Char('0')) + QLatin1Char('1'));
    EXPECT_TRUE(
        matrices.value(QStringLiteral("MeasureSpecific")).toArray().at(50).toString().endsWith(QLatin1Char('1')));
    // Only column 0 is set in row 9 of the nine-column StrategyContractTerm matrix.
    EXPECT_EQ(matrices.value(QStringLiteral("StrategyContractTerm")).toArray().at(9).toString(),
              QStringLiteral("100000000"));
}

// Names the lists cannot tell apart: equal, equal but for letter case, and
// the last name, which lost its line end, beginning another.
TEST_F(QuendrelCheckTest, WarnsAboutNamesTheListsCannotTellApart)
{
    // Goal 2 repeats goal 1; strategy 3 differs from strategy 0 only in letter case; specific
    // measure 100 begins with the name of specific measure 235, letter case ignored.
    kb.name(Catalogue::Goals, 2) = kb.name(Catalogue::Goals, 1);
    kb.name(Catalogue::Strategies, 3) = QStringLiteral("STRATEGIES 000");
    kb.name(Catalogue::SpecificMeasures, 100) = QStringLiteral("specificmeasures 235, per year");
    QByteArray paras = kb.parasText();
    // Removing the final line feed leaves specific measure 235 without a line end, which the third
    // warning needs.
    paras.chop(1);
    writeFile(dir.filePath(QStringLiteral("paras.txt")), paras);
    const QStringList warnings{
        QStringLiteral("goal 2 \"Goals 001\" has the same name as goal 1 \"Goals 001\", letter case ignored: the "
                       "lists cannot tell them apart"),
        QStringLiteral("strategy 3 \"STRATEGIES 000\" has the same name as strategy 0 \"Strategies 000\", letter "
                       "case ignored: the lists cannot tell them apart"),
        QStringLiteral("specific measure 235 \"SpecificMeasures 235\" begins the name of specific measure 100 "
                       "\"specificmeasures 235, per year\", letter case ignored, as its line has no line end: the "
                       "lists cannot tell them apart"),
    };

    const ToolRun run = check({dir.path()});
    // Warnings do not fail the check; the exit code stays 0.
    EXPECT_EQ(run.exitCode, 0);
    const QString out = QString::fromLocal8Bit(run.out);
    QString expected;
    for (const QString &warning : warnings)
        expected += QStringLiteral("  warning: ") + warning + QLatin1Char('\n');
    // The warnings must appear in this order, each indented and on its own line, between the
    // SpecificMeasures summary and the matrices line.
    EXPECT_TRUE(out.contains(QStringLiteral("  SpecificMeasures: 236 of 236 names\n") + expected +
                             QStringLiteral("matrices.txt: loaded\n")))
        << out.toStdString();

    const QJsonObject root = json(dir.path());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(root.value(QStringLiteral("warnings")).toArray(), QJsonArray::fromStringList(warnings));
}

TEST_F(QuendrelCheckTest, MalformedRowIsNamedByLineAndLength)
{
    QList<QByteArray> lines = kb.matricesText().split('\n');
    // One extra space makes the row 47 characters long where 46 are expected.
    lines[56] += ' ';  // line 57, the first MeasureObjective row
    writeFile(dir.filePath(QStringLiteral("matrices.txt")), lines.join('\n'));

    const ToolRun run = check({dir.path()});
    // A malformed matrix gives exit code 1, while the parameter file still loads.
    EXPECT_EQ(run.exitCode, 1);
    const QString out = QString::fromLocal8Bit(run.out);
    EXPECT_TRUE(out.startsWith(QStringLiteral("PerformanceMeasure-Objective matrix has problem.\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("line 57: 47 characters where 46 were expected")));
    EXPECT_TRUE(out.contains(QStringLiteral("matrices.txt: not loaded\n")));

    const QJsonObject root = json(dir.path());
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(root.value(QStringLiteral("messages")).toArray(),
              QJsonArray{QStringLiteral("PerformanceMeasure-Objective matrix has problem.")});
    EXPECT_TRUE(root.value(QStringLiteral("parametersLoaded")).toBool());
    EXPECT_FALSE(root.value(QStringLiteral("matricesLoaded")).toBool());
    // The rows before the faulty one are loaded.
    EXPECT_EQ(root.value(QStringLiteral("matrices"))
                  .toObject()
                  .value(QStringLiteral("StrategyContractTerm"))
                  .toArray()
                  .at(9)
                  .toString(),
              QStringLiteral("100000000"));
}

TEST_F(QuendrelCheckTest, MissingFilesGiveBothMessagesInOrder)
{
    // In an empty directory both files are missing: the parameter message comes first, then the
    // matrix one.
    QTemporaryDir empty;
    const QJsonObject root = json(empty.path());
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(root.value(QStringLiteral("messages")).toArray(),
              (QJsonArray{QStringLiteral("Parameter file paras.txt not found."),
                          QStringLiteral("Matrix file matrices.txt not found.")}));
    EXPECT_FALSE(root.value(QStringLiteral("parametersLoaded")).toBool());
    // The catalogues are still present, filled with empty strings.
    EXPECT_EQ(
        root.value(QStringLiteral("catalogues")).toObject().value(QStringLiteral("Goals")).toArray().at(0).toString(),
        QString());
}

TEST(QuendrelCheckUsage, UnknownOptionsAndExtraArgumentsAreUsageErrors)
{
    // An unknown option and two directory arguments each give exit code 2, the usage text on the
    // error stream and nothing on standard output.
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--frobnicate")}, QStringList{QStringLiteral("a"), QStringLiteral("b")}}) {
        const ToolRun run = check(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("usage: quendrel-check"));
        EXPECT_TRUE(run.out.isEmpty());
    }
}

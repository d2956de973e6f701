/*
 * Checks the quendrel-kb tool end to end by running it as a separate process on folders made in
 * temporary directories. Export turns a knowledge base folder into CSV sheets, import turns sheets
 * back into a folder, and the round trips are compared byte for byte or through quendrel-check
 * --json. The tests on failures then check three things: the exact message on standard error, exit
 * code 1, and that the target holds the same files with the same content as before. Usage errors
 * must give exit code 2. On Unix a file-size limit set on the child process forces write failures
 * part way through.
 */
#include "knowledgebasefixture.h"
#include "toolrun.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// Runs a tool; a file-size limit in bytes, when given, holds for the tool's
// writes as `ulimit -f` would.
ToolRun run(const char *tool, const QStringList &arguments, qint64 fileSizeLimit = 0)
{
    // The callback sets up the process before it starts; the size limit is applied only on Unix
    // and only when one is given.
    const ToolRun result = runTool(QString::fromLocal8Bit(tool), arguments, [fileSizeLimit](QProcess &process) {
#ifdef Q_OS_UNIX
        // Zero, the default, means no limit at all.
        if (fileSizeLimit > 0)
            limitFileSize(process, fileSizeLimit);
#else
        // Elsewhere the limit is ignored, and these only keep the unused names from drawing
        // warnings.
        Q_UNUSED(process);
        Q_UNUSED(fileSizeLimit);
#endif
    });
    // EXPECT rather than ASSERT, so the caller still gets the result and can report what the tool
    // printed.
    EXPECT_TRUE(result.finished);
    return result;
}

// The tool under test, at the path the build gives as TOOL_PATH.
ToolRun kb(const QStringList &arguments, qint64 fileSizeLimit = 0)
{
    return run(TOOL_PATH, arguments, fileSizeLimit);
}

// Every name and base cell of the knowledge base in a directory, as
// quendrel-check --json reads them.
QJsonObject loaded(const QString &directory)
{
    // A checker that refuses the folder fails the test and prints its output.
    const ToolRun check = run(CHECK_PATH, {QStringLiteral("--json"), directory});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    QJsonObject root = QJsonDocument::fromJson(check.out).object();
    // Only the names and cells are left, so two loads compare equal when the content is the same,
    // whatever the checker says about it.
    root.remove(QStringLiteral("messages"));
    return root;
}

QStringList entries(const QString &directory)
{
    // Hidden files are listed too, so a leftover temporary file would show up. QDir sorts by name
    // by default, which is why the expected lists below are alphabetical.
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

const QString kBundled = QStringLiteral(QUENDREL_SOURCE_DIR "/data");

// Export then import of the bundled data must give back the same text files, carry the picture
// both ways, and leave nothing else in the target.
TEST(QuendrelKb, BundledKnowledgeBaseComesBackByteForByteWithItsPicture)
{
    QTemporaryDir work;
    const QString csv = work.filePath(QStringLiteral("csv"));
    const QString back = work.filePath(QStringLiteral("back"));
    // The elements of a braced list are evaluated in order, so the export has finished before the
    // import reads its sheets.
    for (const ToolRun &step :
         {kb({QStringLiteral("export"), kBundled, csv}), kb({QStringLiteral("import"), csv, back})}) {
        // Each step must succeed and print nothing on either stream.
        EXPECT_EQ(step.exitCode, 0) << step.err.toStdString();
        EXPECT_TRUE(step.err.isEmpty()) << step.err.toStdString();
        EXPECT_TRUE(step.out.isEmpty());
    }
    EXPECT_EQ(readFile(back + QStringLiteral("/paras.txt")), readFile(kBundled + QStringLiteral("/paras.txt")));
    EXPECT_EQ(readFile(back + QStringLiteral("/matrices.txt")), readFile(kBundled + QStringLiteral("/matrices.txt")));
    const QByteArray logo = readFile(kBundled + QStringLiteral("/logo.bmp"));
    // The picture must exist, or the comparisons below could pass on two empty reads.
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_EQ(readFile(csv + QStringLiteral("/logo.bmp")), logo);
    EXPECT_EQ(readFile(back + QStringLiteral("/logo.bmp")), logo);
    // No sheets or temporary files end up in the imported folder.
    EXPECT_EQ(entries(back),
              (QStringList{QStringLiteral("logo.bmp"), QStringLiteral("matrices.txt"), QStringLiteral("paras.txt")}));
}

// A knowledge base with names that need quoting or that a spreadsheet might
// take for something else, and links drawn at random with the density.
struct Generated {
    // Seeds the one random engine that picks both the decorations and the links.
    unsigned seed;
    // Chance from 0 to 1 that any one cell is linked.
    double density;
};

// Builds a fixture with every name decorated, one name padded long, one name that is a link mark,
// and random links.
KnowledgeBaseFixture generate(const Generated &g)
{
    static const char *const decorations[] = {
        ", with a comma",
        " \"quoted\"",
        " caf\xE9 na\xEFve \xDF \xFF",
        "=SUM(A1:A9)",
        "- starts with a hyphen",
        "  blanks around  ",
        "tab\there",
        "0042",
        "'apostrophe",
        "semi;colon",
    };
    // One engine drives every random pick, so the same seed always gives the same knowledge base.
    std::mt19937 random(g.seed);
    std::bernoulli_distribution linked(g.density);
    KnowledgeBaseFixture kb;
    for (Catalogue c : kAllCatalogues) {
        for (int i = 0; i < capacity(c); ++i) {
            // Odd indices get the decoration at the end and even ones at the start. Index 0, for
            // one, then starts with whatever was drawn, such as "=SUM(A1:A9)" or a leading blank,
            // so both ends of a name are tried.
            const char *decoration = decorations[random() % std::size(decorations)];
            kb.name(c, i) = i % 2 ? kb.name(c, i) + QString::fromLatin1(decoration)
                                  : QString::fromLatin1(decoration) + kb.name(c, i);
        }
    }
    // leftJustified pads the name with 'x' up to 198 characters and leaves a longer name as it is.
    kb.name(Catalogue::Goals, 11) = kb.name(Catalogue::Goals, 11).leftJustified(198, QLatin1Char('x'));
    // "X" is also a link mark in the sheets, so a name that reads like a link must still come back
    // as a name.
    kb.name(Catalogue::ContractTerms, 0) = QStringLiteral("X");
    for (Matrix m : kAllMatrices) {
        for (int r = 0; r < rowCount(m); ++r) {
            for (int c = 0; c < columnCount(m); ++c) {
                // With density 0.05 most cells stay empty; with 0.95 most are linked.
                if (linked(random))
                    kb.link(m, r, c);
            }
        }
    }
    return kb;
}

class QuendrelKbGenerated : public ::testing::TestWithParam<Generated>
{
};

TEST_P(QuendrelKbGenerated, EveryNameAndCellComesBack)
{
    QTemporaryDir work;
    const QString original = work.filePath(QStringLiteral("original"));
    const QString csv = work.filePath(QStringLiteral("csv"));
    const QString back = work.filePath(QStringLiteral("back"));
    // writeTo is given a folder that already exists.
    QDir().mkdir(original);
    generate(GetParam()).writeTo(original);

    const ToolRun exported = kb({QStringLiteral("export"), original, csv});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // The names with blanks or a tab bring warnings, not a refusal.
    const ToolRun imported = kb({QStringLiteral("import"), csv, back});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // Any line of the form "path: warning: " will do; the test does not depend on which names drew
    // it.
    EXPECT_TRUE(imported.err.contains(": warning: ")) << imported.err.toStdString();

    // The two parts are compared on their own first, so a failure shows whether names or cells
    // differ; the whole object then catches anything else.
    const QJsonObject before = loaded(original);
    const QJsonObject after = loaded(back);
    EXPECT_EQ(after.value(QStringLiteral("catalogues")), before.value(QStringLiteral("catalogues")));
    EXPECT_EQ(after.value(QStringLiteral("matrices")), before.value(QStringLiteral("matrices")));
    EXPECT_EQ(after, before);
}

// A sparse, a half-full and a dense knowledge base.
INSTANTIATE_TEST_SUITE_P(Seeds, QuendrelKbGenerated,
                         ::testing::Values(Generated{1, 0.05}, Generated{2, 0.5}, Generated{3, 0.95}));

// Shared setup for the tests on files. The source holds a fixture with every third column linked
// and the csv folder holds its export. The target holds two placeholder files whose content shows
// whether an import wrote anything there.
class QuendrelKbFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkdir(source());
        KnowledgeBaseFixture::everyThirdColumnLinked().writeTo(source());
        // A failed ASSERT in SetUp stops the test before its body runs.
        ASSERT_EQ(kb({QStringLiteral("export"), source(), csv()}).exitCode, 0);
        QDir().mkdir(target());
        writeFile(target() + QStringLiteral("/paras.txt"), "old parameters\n");
        writeFile(target() + QStringLiteral("/matrices.txt"), "old matrices\n");
    }

    QString source() const { return work.filePath(QStringLiteral("source")); }
    QString csv() const { return work.filePath(QStringLiteral("csv")); }
    QString target() const { return work.filePath(QStringLiteral("target")); }

    // The target must still hold only the two placeholders, word for word.
    void expectTargetUntouched() const
    {
        EXPECT_EQ(entries(target()), (QStringList{QStringLiteral("matrices.txt"), QStringLiteral("paras.txt")}));
        EXPECT_EQ(readFile(target() + QStringLiteral("/paras.txt")), "old parameters\n");
        EXPECT_EQ(readFile(target() + QStringLiteral("/matrices.txt")), "old matrices\n");
    }

    // Removed with everything in it when the fixture is destroyed; every path above lies under it.
    QTemporaryDir work;
};

TEST_F(QuendrelKbFiles, RefusedCellIsNamedOnStandardErrorAndNothingIsWritten)
{
    QByteArray sheet = readFile(csv() + QStringLiteral("/StrategyCondition.csv"));
    sheet.replace("Strategies 002,,,X", "Strategies 002,,yes,X");
    writeFile(csv() + QStringLiteral("/StrategyCondition.csv"), sheet);

    const ToolRun refused = kb({QStringLiteral("import"), csv(), target()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_EQ(QString::fromLocal8Bit(refused.err),
              csv() + QStringLiteral("/StrategyCondition.csv:4:C: \"yes\" is not a link mark: X, x or 1 marks a link; "
                                     "empty, - or 0 none\nquendrel-kb: nothing was written\n"));
    expectTargetUntouched();
}

// The same warning refuses the import under --strict and only warns without it.
TEST_F(QuendrelKbFiles, WarningsLetTheImportThroughUnlessStrict)
{
    QByteArray sheet = readFile(csv() + QStringLiteral("/StrategyContractTerm.csv"));
    // Clears every link of strategy 0, which leaves it with no contract terms.
    sheet.replace("Strategies 000,X,,,X,,,X,,", "Strategies 000,,,,,,,,,");
    writeFile(csv() + QStringLiteral("/StrategyContractTerm.csv"), sheet);
    const QString warning =
        csv() +
        QStringLiteral("/StrategyContractTerm.csv:2:A: warning: strategy 0 \"Strategies 000\" has no contract terms\n");

    const ToolRun strict = kb({QStringLiteral("import"), QStringLiteral("--strict"), csv(), target()});
    EXPECT_EQ(strict.exitCode, 1);
    // Under --strict the message is the warning without its "warning: " prefix.
    EXPECT_EQ(QString::fromLocal8Bit(strict.err), QString(warning).remove(QStringLiteral("warning: ")) +
                                                      QStringLiteral("quendrel-kb: nothing was written\n"));
    expectTargetUntouched();

    const ToolRun lenient = kb({QStringLiteral("import"), csv(), target()});
    EXPECT_EQ(lenient.exitCode, 0);
    EXPECT_EQ(QString::fromLocal8Bit(lenient.err), warning);
    // The lenient import replaced the placeholder parameters file.
    EXPECT_TRUE(readFile(target() + QStringLiteral("/paras.txt")).startsWith("12 Goals\n"));
}

// Sheets that a person may have edited are not written over: export names
// them, writes nothing, and replaces them only when told to.
TEST_F(QuendrelKbFiles, ExportLeavesSheetsAlreadyThereUnlessForced)
{
    // Six sheets and catalogues.csv; the source has no picture yet, so none is exported.
    const QStringList exported = entries(csv());
    ASSERT_EQ(exported.size(), 7);
    // One edited sheet, one sheet removed and one picture on each side, so the refusal must list
    // the files that exist and skip the one that is gone.
    writeFile(csv() + QStringLiteral("/StrategyCondition.csv"), "edited in a spreadsheet\r\n");
    QFile::remove(csv() + QStringLiteral("/catalogues.csv"));
    writeFile(source() + QStringLiteral("/logo.bmp"), "BM a picture");
    writeFile(csv() + QStringLiteral("/logo.bmp"), "BM the agency's own picture");

    // Every file that would be replaced is named in the tool's own order, and none of them is
    // touched.
    const ToolRun refused = kb({QStringLiteral("export"), source(), csv()});
    EXPECT_EQ(refused.exitCode, 1);
    QString expected;
    for (const char *name : {"GoalObjective.csv", "StrategyObjective.csv", "StrategyCondition.csv",
                             "StrategyContractTerm.csv", "MeasureObjective.csv", "MeasureSpecific.csv", "logo.bmp"})
        expected += csv() + QLatin1Char('/') + QString::fromLatin1(name) +
                    QStringLiteral(": exists already and may hold edits, so it is left alone\n");
    expected += QStringLiteral("quendrel-kb: --force replaces the files named above\n"
                               "quendrel-kb: nothing was written\n");
    EXPECT_EQ(QString::fromLocal8Bit(refused.err), expected);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_EQ(readFile(csv() + QStringLiteral("/StrategyCondition.csv")), "edited in a spreadsheet\r\n");
    EXPECT_EQ(readFile(csv() + QStringLiteral("/logo.bmp")), "BM the agency's own picture");
    // The refusal writes nothing, even for a file that is not there.
    EXPECT_FALSE(QFileInfo::exists(csv() + QStringLiteral("/catalogues.csv")));

    // Into a folder of its own, or over the old files when forced.
    const QString fresh = work.filePath(QStringLiteral("fresh"));
    // A fresh folder is the reference for what a forced export must leave.
    ASSERT_EQ(kb({QStringLiteral("export"), source(), fresh}).exitCode, 0);
    const ToolRun forced = kb({QStringLiteral("export"), QStringLiteral("--force"), source(), csv()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_TRUE(forced.err.isEmpty()) << forced.err.toStdString();
    // Forcing gives the same set of files and the same bytes as the fresh export, the source's new
    // picture included.
    EXPECT_EQ(entries(csv()), entries(fresh));
    for (const QString &name : entries(fresh))
        EXPECT_EQ(readFile(csv() + QLatin1Char('/') + name), readFile(fresh + QLatin1Char('/') + name))
            << name.toStdString();
    EXPECT_EQ(readFile(csv() + QStringLiteral("/logo.bmp")), "BM a picture");
}

// The welcome picture goes with the sheets and comes back with the two text
// files; without one, the picture already in the target stays.
TEST_F(QuendrelKbFiles, ThePictureTravelsWithTheFilesAndOnlyWhenThere)
{
    // An import without a picture keeps the one the target has.
    EXPECT_FALSE(QFileInfo::exists(csv() + QStringLiteral("/logo.bmp")));  // the source has none
    writeFile(target() + QStringLiteral("/logo.bmp"), "BM the old picture");
    ASSERT_EQ(kb({QStringLiteral("import"), csv(), target()}).exitCode, 0);
    EXPECT_EQ(readFile(target() + QStringLiteral("/logo.bmp")), "BM the old picture");

    // With a picture among the sheets, the import replaces the old one.
    writeFile(csv() + QStringLiteral("/logo.bmp"), "BM the new picture");
    const ToolRun imported = kb({QStringLiteral("import"), csv(), target()});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(readFile(target() + QStringLiteral("/logo.bmp")), "BM the new picture");
}

TEST_F(QuendrelKbFiles, APictureThatCannotBeReadIsRefusedAndNothingWritten)
{
    // A folder named logo.bmp exists but cannot be read as a file.
    QDir().mkdir(csv() + QStringLiteral("/logo.bmp"));
    const ToolRun imported = kb({QStringLiteral("import"), csv(), target()});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(QString::fromLocal8Bit(imported.err),
              csv() + QStringLiteral("/logo.bmp: cannot be read: it is missing, not a regular file, or not readable\n"
                                     "quendrel-kb: nothing was written\n"));
    expectTargetUntouched();

    // Export refuses the same way, and the target folder is not even created.
    QDir().mkdir(source() + QStringLiteral("/logo.bmp"));
    const QString fresh = work.filePath(QStringLiteral("fresh"));
    const ToolRun exported = kb({QStringLiteral("export"), source(), fresh});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_TRUE(exported.err.startsWith(source().toLocal8Bit() + "/logo.bmp: cannot be read"))
        << exported.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST_F(QuendrelKbFiles, ExportRefusesAKnowledgeBaseTheProgramCannotLoad)
{
    const QString fresh = work.filePath(QStringLiteral("fresh"));
    // The target holds only placeholder text, so loading it fails. The loader's own message comes
    // first, then the file and line, then the tool's summary.
    const ToolRun refused = kb({QStringLiteral("export"), target(), fresh});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "Goals-Objectives matrix has problem.\n" + target().toLocal8Bit() +
                               "/matrices.txt: line 3: missing, the file ends before it (46 characters were expected)\n"
                               "quendrel-kb: nothing was written\n");
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

#ifdef Q_OS_UNIX
// Past a file-size limit the tool says it cannot write and puts back the
// files it had already replaced.
TEST_F(QuendrelKbFiles, AFileSizeLimitLeavesEveryFileAsItWas)
{
    // 16384 bytes; the two asserts below check that catalogues.csv fits and MeasureSpecific.csv
    // does not.
    constexpr qint64 kLimit = 16 * 1024;  // the first file of each set fits, a later one not
    const QString oldCsv = work.filePath(QStringLiteral("old-csv"));
    QDir().mkdir(oldCsv);
    writeFile(oldCsv + QStringLiteral("/catalogues.csv"), "old catalogues\n");
    ASSERT_LT(QFileInfo(csv() + QStringLiteral("/catalogues.csv")).size(), kLimit);
    ASSERT_GT(QFileInfo(csv() + QStringLiteral("/MeasureSpecific.csv")).size(), kLimit);

    // The forced export stops at MeasureSpecific.csv, takes back what it wrote, and restores the
    // old catalogues.csv.
    const ToolRun exported = kb({QStringLiteral("export"), QStringLiteral("--force"), source(), oldCsv}, kLimit);
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_EQ(QString::fromLocal8Bit(exported.err),
              oldCsv + QStringLiteral("/MeasureSpecific.csv: cannot be written\nquendrel-kb: nothing was written\n"));
    // No new sheet is left beside the restored file.
    EXPECT_EQ(entries(oldCsv), QStringList{QStringLiteral("catalogues.csv")});
    EXPECT_EQ(readFile(oldCsv + QStringLiteral("/catalogues.csv")), "old catalogues\n");

    // The import stops at matrices.txt, and paras.txt ends up with its old content again.
    const ToolRun imported = kb({QStringLiteral("import"), csv(), target()}, kLimit);
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(QString::fromLocal8Bit(imported.err),
              target() + QStringLiteral("/matrices.txt: cannot be written\nquendrel-kb: nothing was written\n"));
    expectTargetUntouched();

    // The picture is written last, as one with the two text files: when it
    // does not fit, they get their old content back.
    constexpr qint64 kRoomForTheText = 256 * 1024;
    // 524288 bytes of picture against a limit of 262144, so the text files fit and the picture
    // cannot.
    writeFile(csv() + QStringLiteral("/logo.bmp"), QByteArray(2 * kRoomForTheText, 'B'));
    const ToolRun withPicture = kb({QStringLiteral("import"), csv(), target()}, kRoomForTheText);
    EXPECT_EQ(withPicture.exitCode, 1);
    EXPECT_EQ(QString::fromLocal8Bit(withPicture.err),
              target() + QStringLiteral("/logo.bmp: cannot be written\nquendrel-kb: nothing was written\n"));
    expectTargetUntouched();
}
#endif

TEST(QuendrelKbUsage, WrongArgumentsAreUsageErrors)
{
    // No arguments, too few, too many, an unknown command, an option of the other command, and an
    // unknown option.
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("export")},
        {QStringLiteral("export"), QStringLiteral("a")},
        {QStringLiteral("export"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
        {QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("export"), QStringLiteral("--strict"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("import"), QStringLiteral("--force"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("--frobnicate"), QStringLiteral("import"), QStringLiteral("a"), QStringLiteral("b")},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun usage = kb(arguments);
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_TRUE(usage.err.startsWith("quendrel-kb: ")) << usage.err.toStdString();
        EXPECT_TRUE(usage.err.contains("usage: quendrel-kb export [--force] DIR CSVDIR\n"));
        EXPECT_TRUE(usage.out.isEmpty());
        // "b" would be made in the test's working folder if the tool went ahead.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("b")));
    }
}

TEST(QuendrelKbUsage, HelpAndVersionGoToStandardOutput)
{
    const ToolRun version = kb({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // QUENDREL_VERSION is a string literal that is joined to the ones around it.
    EXPECT_EQ(version.out, "quendrel-kb " QUENDREL_VERSION "\n");

    const ToolRun help = kb({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // Help goes to standard output and names both commands' options.
    EXPECT_TRUE(help.out.contains("export [--force] DIR CSVDIR")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--strict"));
    EXPECT_TRUE(help.out.contains("--force"));
    EXPECT_TRUE(help.err.isEmpty());
}

}  // namespace

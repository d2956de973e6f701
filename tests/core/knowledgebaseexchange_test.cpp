// The knowledge base's round trip through a spreadsheet: what export writes,
// which edits import accepts, which it refuses (cell by cell, writing
// nothing) and what its content review warns about.

#include "exchange/knowledgebaseexchange.h"
#include "exchange/knowledgebasereview.h"
#include "formats/csvtable.h"
#include "formats/knowledgebasecsv.h"
#include "formats/matrixfile.h"
#include "formats/parameterfile.h"
#include "io/replacefilestogether.h"
#include "knowledgebasefixture.h"
#include "qstringprinter.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Rows = QList<QStringList>;
using Files = QHash<QString, QByteArray>;
using Edit = std::function<void(Files &)>;

// The bundled knowledge base in the source tree's data folder. The macro's text and "/data" join
// at compile time into one literal.
const QString kBundled = QStringLiteral(QUENDREL_SOURCE_DIR "/data");
const QString kParas = QStringLiteral("paras.txt");
const QString kMatrices = QStringLiteral("matrices.txt");
const QString kCatalogues = QStringLiteral("catalogues.csv");

Rows rowsOf(const QByteArray &bytes)
{
    // If parsing fails, table stays empty, and the loop's table check yields no rows instead of
    // reading through an empty optional. Each row keeps its own field count, so rows may differ in
    // length.
    const std::optional<CsvTable> table = CsvTable::parse(bytes, nullptr);
    Rows rows;
    for (int r = 0; table && r < table->rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < table->fieldCount(r); ++c)
            fields << table->field(r, c);
        rows << fields;
    }
    return rows;
}

// An edit of one file's sheet, as a person makes it in a spreadsheet.
Edit sheet(const char *file, std::function<void(Rows &)> change)
{
    // The file name is copied into the lambda as a QString, so the const char* need not outlive
    // the Edit. A file missing from the map reads as no bytes. The whole sheet is written back by
    // CsvTable::write, so every cell takes that writer's form, not just the changed ones.
    return [file = QString::fromLatin1(file), change](Files &files) {
        Rows rows = rowsOf(files.value(file));
        change(rows);
        files.insert(file, CsvTable::write(rows));
    };
}

// An edit of the bytes of every file.
Edit everyFile(std::function<void(QByteArray &)> change)
{
    // The values are bound by reference, so every file's bytes, catalogues.csv included, change in
    // place.
    return [change](Files &files) {
        for (QByteArray &bytes : files)
            change(bytes);
    };
}

// Every name of the catalogue in a sheet: catalogues.csv and the headers of
// the matrices, so that the files still agree.
Edit renameEverywhere(Catalogue c, int index, const QString &name)
{
    // Only fields equal to the old name as a whole are replaced, in catalogues.csv and in every
    // matrix sheet. The files stay consistent, so an import can fault only the new name itself;
    // for goal 3 that is catalogues.csv's fifth line, column C.
    return [=](Files &files) {
        const QString old = KnowledgeBaseFixture::defaultName(c, index);
        for (auto it = files.begin(); it != files.end(); ++it) {
            Rows rows = rowsOf(it.value());
            for (QStringList &row : rows) {
                for (QString &field : row) {
                    if (field == old)
                        field = name;
                }
            }
            it.value() = CsvTable::write(rows);
        }
    };
}

Files readDirectory(const QString &directory)
{
    Files files;
    const QDir dir(directory);
    // Hidden entries and folders are read too, so a temporary or backup file left in the folder
    // makes a before/after comparison fail.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        files.insert(name, readFile(dir.filePath(name)));
    return files;
}

void writeDirectory(const QString &directory, const Files &files)
{
    // Files already in the directory but absent from the map are left as they are.
    QDir().mkpath(directory);
    for (auto it = files.begin(); it != files.end(); ++it)
        writeFile(QDir(directory).filePath(it.key()), it.value());
}

// A full-size knowledge base with every item linked (and no warning),
// exported once; each test edits a copy of the CSV files and imports it into
// a directory that already holds a knowledge base.
class ExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // The fixture writes the text files into work's root, and export reads them from there.
        KnowledgeBaseFixture::everyThirdColumnLinked().writeTo(work.path());
        ScriptedDesktop desktop;
        const ExchangeOutcome exported = KnowledgeBaseExchange::exportCsv(work.path(), exportDir(), desktop);
        ASSERT_EQ(exported.result, ExchangeOutcome::Result::Written)
            << exported.errors.join(QLatin1Char('\n')).toStdString();
        // exportedFiles is the unedited export that every test copies before editing; nothing
        // writes back into it.
        exportedFiles = readDirectory(exportDir());
        // kbDir holds two placeholder files rather than a knowledge base. Any byte an import
        // writes there is visible, and a refused import must leave exactly these bytes.
        writeDirectory(kbDir(), {{kParas, "old parameters\n"}, {kMatrices, "old matrices\n"}});
    }

    QString exportDir() const { return work.filePath(QStringLiteral("exported")); }
    QString csvDir() const { return work.filePath(QStringLiteral("edited")); }
    QString kbDir() const { return work.filePath(QStringLiteral("kb")); }

    ExchangeOutcome importEdited(const Edit &edit, bool strict = false)
    {
        // Each call starts from the unedited export, so edits never pile up across calls.
        Files files = exportedFiles;
        edit(files);
        // csvDir is emptied first. Otherwise a file that an edit removes, as in "a file missing",
        // would still be on disk from an earlier call, such as ImportAccepts' first import.
        QDir(csvDir()).removeRecursively();
        writeDirectory(csvDir(), files);
        return KnowledgeBaseExchange::importCsv(csvDir(), kbDir(), strict);
    }

    // The lines a refusal or warning shows for the edited files.
    QStringList located(const QStringList &lines) const
    {
        // Errors name files by their path in csvDir, so an expected line written as
        // "catalogues.csv:5:C: …" gains the folder prefix before it is compared.
        QStringList result;
        for (const QString &line : lines)
            result << QDir(csvDir()).filePath(line);
        return result;
    }

    // The folder and everything under it go away with each test, so the export, the edited sheets
    // and kbDir never carry over.
    QTemporaryDir work;
    Files exportedFiles;
};

TEST(BundledRoundTrip, ExportThenImportGivesTheBundledFilesByteForByte)
{
    QTemporaryDir work;
    ScriptedDesktop desktop;
    const QString csv = work.filePath(QStringLiteral("csv"));
    const ExchangeOutcome exported = KnowledgeBaseExchange::exportCsv(kBundled, csv, desktop);
    ASSERT_EQ(exported.result, ExchangeOutcome::Result::Written)
        << exported.errors.join(QLatin1Char('\n')).toStdString();
    // Exporting the bundled data must raise no notice at all.
    EXPECT_TRUE(desktop.notices.isEmpty());
    const Files sheets = readDirectory(csv);
    EXPECT_EQ(sheets.size(), 8);  // the seven sheets and the picture
    EXPECT_EQ(sheets.value(QStringLiteral("logo.bmp")), readFile(kBundled + QStringLiteral("/logo.bmp")));

    // The import is strict, so any review finding would refuse it; the bundled base must pass with
    // none. The written files must then equal the bundled ones byte for byte, so export and import
    // lose nothing the text files hold.
    const ExchangeOutcome imported = KnowledgeBaseExchange::importCsv(csv, work.path(), /*strict=*/true);
    ASSERT_EQ(imported.result, ExchangeOutcome::Result::Written)
        << imported.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(readFile(work.filePath(kParas)), readFile(kBundled + QStringLiteral("/paras.txt")));
    EXPECT_EQ(readFile(work.filePath(kMatrices)), readFile(kBundled + QStringLiteral("/matrices.txt")));
}

TEST_F(ExchangeTest, ExportWritesTheCataloguesAndOneSheetPerMatrix)
{
    // Seven files: catalogues.csv and the six matrix sheets named in the tests below.
    EXPECT_EQ(exportedFiles.size(), 7);
    const QByteArray catalogues = exportedFiles.value(kCatalogues);
    // The file opens with the UTF-8 byte-order mark and uses CR LF line ends. The literal is split
    // so that the hex escape does not swallow the "c" after it.
    EXPECT_TRUE(catalogues.startsWith("\xEF\xBB\xBF"
                                      "catalogue,index,name\r\nGoals,0,Goals 000\r\nGoals,1,Goals 001\r\n"));
    EXPECT_TRUE(catalogues.endsWith("SpecificMeasures,235,SpecificMeasures 235\r\n"));
    // One title row plus one row per item, catalogue by catalogue: 1 + 12 + 23 + 10 + 26 + 51 + 9
    // + 236 = 368. These counts place each catalogue's rows in the refusal cases below;
    // strategies, for example, start at row 1 + 12 + 23 = 36.
    EXPECT_EQ(rowsOf(catalogues).size(), 1 + 12 + 23 + 10 + 26 + 51 + 9 + 236);

    const Rows terms = rowsOf(exportedFiles.value(QStringLiteral("StrategyContractTerm.csv")));
    // One title row and one row per strategy: 1 + 10 = 11.
    ASSERT_EQ(terms.size(), 11);
    EXPECT_EQ(
        terms.at(0).join(QLatin1Char(',')),
        QStringLiteral(",ContractTerms 000,ContractTerms 001,ContractTerms 002,ContractTerms 003,ContractTerms 004,"
                       "ContractTerms 005,ContractTerms 006,ContractTerms 007,ContractTerms 008"));
    // Strategy 1's row has an "X" under contract terms 1, 4 and 7 and empty fields elsewhere. The
    // last empty field makes the trailing comma.
    EXPECT_EQ(terms.at(2).join(QLatin1Char(',')), QStringLiteral("Strategies 001,,X,,,X,,,X,"));
}

// What import refuses, with every line it shows, and nothing written.
struct Refusal {
    const char *name;
    Edit edit;
    // The refusal's lines in the order import gives them, written relative to csvDir.
    QStringList lines;
};

// Makes googletest show a case by its name instead of dumping the std::function it holds.
void PrintTo(const Refusal &r, std::ostream *os)
{
    *os << r.name;
}

class ImportRefuses : public ExchangeTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(ImportRefuses, NamingEachCellAndWritingNothing)
{
    const Files before = readDirectory(kbDir());
    const ExchangeOutcome outcome = importEdited(GetParam().edit);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::NothingWritten);
    // Comparing the joined text shows a failing case as one readable difference.
    EXPECT_EQ(outcome.errors.join(QLatin1Char('\n')).toStdString(),
              located(GetParam().lines).join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(outcome.warnings.isEmpty());
    // The kb directory must keep its placeholders byte for byte and gain no file.
    EXPECT_EQ(readDirectory(kbDir()), before);
}

// Tails shared by several expected lines.
const QString kObjectives = QStringLiteral("the columns must be the objectives of catalogues.csv, in order");
const QString kNotAMark = QStringLiteral("is not a link mark: X, x or 1 marks a link; empty, - or 0 none");

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefuses,
    ::testing::Values(
        Refusal{"a goal too few", sheet("catalogues.csv", [](Rows &rows) { rows.removeAt(12); }),
                {"catalogues.csv:13:A: Goals has 11 items; it must have exactly 12"}},
        Refusal{"a goal too many",
                sheet("catalogues.csv", [](Rows &rows) { rows.insert(13, {"Goals", "12", "Goals 012"}); }),
                {"catalogues.csv:14:A: Goals has more than 12 items"}},
        Refusal{"a catalogue left out",
                sheet("catalogues.csv",
                      [](Rows &rows) {
                          while (rows.at(36).at(0) == QLatin1String("Strategies"))
                              rows.removeAt(36);
                      }),
                {"catalogues.csv:37:A: Strategies has 0 items; it must have exactly 10"}},
        Refusal{"an unknown catalogue", sheet("catalogues.csv", [](Rows &rows) { rows[5][0] = "Goal"; }),
                {"catalogues.csv:6:A: \"Goal\" is not a catalogue; the catalogues are Goals, Objectives, Strategies, "
                 "OrgConditions, PerfMeasures, ContractTerms, SpecificMeasures, in this order",
                 "catalogues.csv:7:B: the index of this row must be 4 (its place in Goals, counted from 0), not \"5\"",
                 "catalogues.csv:14:A: Goals has 11 items; it must have exactly 12"}},
        Refusal{"a goal among the objectives", sheet("catalogues.csv", [](Rows &rows) { rows[20][0] = "Goals"; }),
                {"catalogues.csv:21:A: the rows of Goals must stand together, before those of Objectives",
                 "catalogues.csv:22:B: the index of this row must be 7 (its place in Objectives, counted from 0), not \"8\"",
                 "catalogues.csv:37:A: Objectives has 22 items; it must have exactly 23"}},
        Refusal{"an index out of place", sheet("catalogues.csv", [](Rows &rows) { rows[5][1] = "7"; }),
                {"catalogues.csv:6:B: the index of this row must be 4 (its place in Goals, counted from 0), not \"7\""}},
        Refusal{"the column titles", sheet("catalogues.csv", [](Rows &rows) { rows[0][0] = "kind"; }),
                {"catalogues.csv:1:A: the first row must name the columns catalogue, index, name"}},
        Refusal{"a note beside a name", sheet("catalogues.csv", [](Rows &rows) { rows[3] << "" << "note"; }),
                {"catalogues.csv:4:E: only the columns catalogue, index and name are read: this cell would be lost"}},
        Refusal{"an empty name", sheet("catalogues.csv", [](Rows &rows) { rows[4][2] = ""; }),
                {"catalogues.csv:5:C: the name is empty"}},
        Refusal{"a name of blanks", sheet("catalogues.csv", [](Rows &rows) { rows[4][2] = "   "; }),
                {"catalogues.csv:5:C: the name is empty"}},
        Refusal{"a name too long", renameEverywhere(Catalogue::Goals, 3, QString(199, QLatin1Char('g'))),
                {"catalogues.csv:5:C: the name is 199 characters long; paras.txt reads at most 198 in a line"}},
        Refusal{"a line break in a name", renameEverywhere(Catalogue::Goals, 3, "Goals\n003"),
                {"catalogues.csv:5:C: the name holds a line break; paras.txt has one name per line"}},
        Refusal{"a carriage return in a name", renameEverywhere(Catalogue::Goals, 3, "Goals\r003"),
                {"catalogues.csv:5:C: the name holds a line break; paras.txt has one name per line"}},
        Refusal{"a letter outside Latin-1", renameEverywhere(Catalogue::Goals, 3, QString::fromUtf8("\u0141\u00f3d\u017a")),
                {QString::fromUtf8("catalogues.csv:5:C: the name holds \"\u0141\" (U+0141), which paras.txt cannot carry: "
                                   "it holds Western European (Latin-1) letters only")}},
        Refusal{"a character beyond 16 bits", renameEverywhere(Catalogue::Goals, 3, QString::fromUtf8("Goal \U0001F600")),
                {QString::fromUtf8("catalogues.csv:5:C: the name holds \"\U0001F600\" (U+1F600), which paras.txt cannot "
                                   "carry: it holds Western European (Latin-1) letters only")}},
        Refusal{"a name repeated in other letter case", renameEverywhere(Catalogue::Goals, 4, "GOALS 003"),
                {"catalogues.csv:6:C: the same name as row 5, letter case ignored: the lists could not tell them apart"}},
        Refusal{"a name repeated in Latin-1 letter case",
                [](Files &files) {
                    // The two names differ only in the case of a letter outside ASCII, so letter
                    // case is folded beyond A to Z.
                    renameEverywhere(Catalogue::Goals, 3, QString::fromUtf8("R\u00e9seau"))(files);
                    renameEverywhere(Catalogue::Goals, 4, QString::fromUtf8("R\u00c9SEAU"))(files);
                },
                {"catalogues.csv:6:C: the same name as row 5, letter case ignored: the lists could not tell them apart"}},
        Refusal{"a name given three times",
                [](Files &files) {
                    // Goals 4 and 5 both take goal 3's name in other letter cases. Each is
                    // reported against row 5, the first holder, not against the other.
                    renameEverywhere(Catalogue::Goals, 4, "goals 003")(files);
                    renameEverywhere(Catalogue::Goals, 5, "Goals 003")(files);
                },
                {"catalogues.csv:6:C: the same name as row 5, letter case ignored: the lists could not tell them apart",
                 "catalogues.csv:7:C: the same name as row 5, letter case ignored: the lists could not tell them apart"}},
        Refusal{"an objective renamed in catalogues.csv alone",
                sheet("catalogues.csv", [](Rows &rows) { rows[14][2] = "Renamed"; }),
                {"GoalObjective.csv:1:C: \"Objectives 001\" is not objective 1 \"Renamed\": " + kObjectives,
                 "StrategyObjective.csv:1:C: \"Objectives 001\" is not objective 1 \"Renamed\": " + kObjectives,
                 "MeasureObjective.csv:1:C: \"Objectives 001\" is not objective 1 \"Renamed\": " + kObjectives}},
        Refusal{"a column inserted",
                sheet("GoalObjective.csv",
                      [](Rows &rows) {
                          // The empty field goes in at position 2 of every row, the title row
                          // included. Objective 1's header cell C is therefore empty, and the 23
                          // objective columns now end one column further right, so cell Y lies
                          // beyond the last.
                          for (QStringList &row : rows)
                              row.insert(2, QString());
                      }),
                {"GoalObjective.csv:1:C: the column of objective 1 \"Objectives 001\" is missing: " + kObjectives,
                 "GoalObjective.csv:1:Y: there are 23 objectives: this cell is beyond the last column"}},
        Refusal{"a row renamed", sheet("StrategyCondition.csv", [](Rows &rows) { rows[3][0] = "Nope"; }),
                {"StrategyCondition.csv:4:A: \"Nope\" is not strategy 2 \"Strategies 002\": the rows must be the "
                 "strategies of catalogues.csv, in order"}},
        Refusal{"a row renamed with a percent sign", sheet("StrategyCondition.csv", [](Rows &rows) { rows[3][0] = "50%1 off"; }),
                {"StrategyCondition.csv:4:A: \"50%1 off\" is not strategy 2 \"Strategies 002\": the rows must be the "
                 "strategies of catalogues.csv, in order"}},
        Refusal{"a word in a cell", sheet("StrategyCondition.csv", [](Rows &rows) { rows[3][2] = "yes"; }),
                {"StrategyCondition.csv:4:C: \"yes\" " + kNotAMark}},
        Refusal{"an upper-case O for a zero", sheet("StrategyContractTerm.csv", [](Rows &rows) { rows[1][9] = "O"; }),
                {"StrategyContractTerm.csv:2:J: \"O\" " + kNotAMark}},
        Refusal{"a row missing", sheet("MeasureObjective.csv", [](Rows &rows) { rows.removeLast(); }),
                {"MeasureObjective.csv:52:A: the row of performance measure 50 \"PerfMeasures 050\" is missing: the sheet "
                 "must have a row for each of the 51 performance measures"}},
        Refusal{"a row too many", sheet("MeasureObjective.csv", [](Rows &rows) { rows << QStringList{"", "", "X"}; }),
                {"MeasureObjective.csv:53:C: there are 51 performance measures: this row is beyond the last"}},
        Refusal{"a link beyond the last column",
                sheet("StrategyContractTerm.csv", [](Rows &rows) { rows[2] << "X"; }),
                {"StrategyContractTerm.csv:3:K: there are 9 contract terms: this cell is beyond the last column"}},
        Refusal{"an unclosed quote",
                [](Files &files) { files[kCatalogues].replace("Goals,3,Goals 003", "Goals,3,\"Goals 003"); },
                {"catalogues.csv:5:C: the quoted field that starts here has no closing quote"}},
        Refusal{"a Latin-1 save", [](Files &files) { files[kCatalogues].replace("Goals 003", "Goals 00\xE9"); },
                {"catalogues.csv:5:C: the text is not UTF-8: save the sheet as \"CSV UTF-8\" (comma-separated, Unicode)"}},
        Refusal{"semicolons for commas",
                [](Files &files) { files[QStringLiteral("GoalObjective.csv")].replace(',', ';'); },
                {"GoalObjective.csv:1:A: the fields are separated by semicolons, not commas: save the sheet as CSV with "
                 "commas"}},
        Refusal{"an empty file", [](Files &files) { files[kCatalogues] = "\xEF\xBB\xBF"; },
                {"catalogues.csv: the file is empty"}},
        Refusal{"a file missing", [](Files &files) { files.remove(QStringLiteral("MeasureSpecific.csv")); },
                {"MeasureSpecific.csv: cannot be read: it is missing, not a regular file, or not readable"}}),
    [](const ::testing::TestParamInfo<Refusal> &info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_': "a goal too few" gives a_goal_too_few. The cast to unsigned char keeps
        // std::isalnum defined for bytes above 127.
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(ExchangeTest, ManyBadCellsShowTheFirstTenAndCountTheRest)
{
    // Row 1 of MeasureSpecific.csv belongs to performance measure 0. Each of its 236 link cells,
    // from column B on, becomes "?".
    const ExchangeOutcome outcome = importEdited(sheet("MeasureSpecific.csv", [](Rows &rows) {
        for (int c = 1; c < rows[1].size(); ++c)
            rows[1][c] = "?";
    }));
    // Ten cell errors plus one summary line; the summary counts 236 - 10 = 226 errors not shown.
    ASSERT_EQ(outcome.errors.size(), 11);
    EXPECT_EQ(outcome.errors.first(), located({"MeasureSpecific.csv:2:B: \"?\" " + kNotAMark}).first());
    EXPECT_EQ(outcome.errors.last(), located({"MeasureSpecific.csv: problems in this file not shown: 226"}).first());
}

// What spreadsheet programs write back, or a person types, that means the
// same as what was exported.
struct Variant {
    const char *name;
    Edit edit;
};

void PrintTo(const Variant &v, std::ostream *os)
{
    *os << v.name;
}

class ImportAccepts : public ExchangeTest, public ::testing::WithParamInterface<Variant>
{
};

TEST_P(ImportAccepts, TheSameKnowledgeBase)
{
    // The unedited import gives the reference bytes that each variant must reproduce.
    const ExchangeOutcome plain = importEdited([](Files &) {});
    ASSERT_EQ(plain.result, ExchangeOutcome::Result::Written);
    const Files expected = readDirectory(kbDir());

    // The placeholders are put back so the edited import starts from the same state.
    writeDirectory(kbDir(), {{kParas, "old parameters\n"}, {kMatrices, "old matrices\n"}});
    const ExchangeOutcome outcome = importEdited(GetParam().edit);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::Written) << outcome.errors.join(QLatin1Char('\n')).toStdString();
    // A variant must also raise no warning, since it means exactly what was exported.
    EXPECT_TRUE(outcome.warnings.isEmpty()) << outcome.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(readDirectory(kbDir()), expected);
}

// Each matrix cell of one sheet rewritten.
Edit cells(const char *file, std::function<QString(const QString &)> mark)
{
    // Row 0 and field 0 hold the titles, so only link cells are rewritten.
    return sheet(file, [mark](Rows &rows) {
        for (int r = 1; r < rows.size(); ++r) {
            for (int c = 1; c < rows[r].size(); ++c)
                rows[r][c] = mark(rows[r][c]);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportAccepts,
    ::testing::Values(
        Variant{"no byte-order mark", everyFile([](QByteArray &b) { b.remove(0, 3); })},
        Variant{"line feeds", everyFile([](QByteArray &b) { b.replace("\r\n", "\n"); })},
        Variant{"carriage returns", everyFile([](QByteArray &b) { b.replace("\r\n", "\r"); })},
        Variant{"no line end at the end", everyFile([](QByteArray &b) { b.chop(2); })},
        Variant{"lower-case x", cells("GoalObjective.csv", [](const QString &m) { return m.isEmpty() ? m : "x"; })},
        Variant{"1 and 0", cells("MeasureSpecific.csv", [](const QString &m) { return m.isEmpty() ? "0" : "1"; })},
        Variant{"hyphens", cells("StrategyCondition.csv", [](const QString &m) { return m.isEmpty() ? "-" : m; })},
        Variant{"blanks around marks", cells("StrategyObjective.csv", [](const QString &m) { return " " + m + " "; })},
        Variant{"trailing empty columns", everyFile([](QByteArray &b) { b.replace("\r\n", ",,\r\n"); })},
        Variant{"trailing empty rows", everyFile([](QByteArray &b) { b += ",,,\r\n\r\n,\r\n"; })},
        Variant{"short rows",
                everyFile([](QByteArray &b) {
                    // One pass turns ",,\r\n" into ",\r\n" only, so the loop repeats until no row
                    // ends in a comma. For example, "Strategies 001,,X,,,X,,,X,\r\n" ends as
                    // "Strategies 001,,X,,,X,,,X\r\n".
                    while (b.contains(",\r\n"))
                        b.replace(",\r\n", "\r\n");
                })},
        Variant{"every field quoted",
                everyFile([](QByteArray &b) {
                    // Each comma becomes quote-comma-quote and each CR LF gets a quote on both
                    // sides. The quote inserted after the three-byte mark opens the first field,
                    // and chop drops the quote left after the final line end. For example,
                    // "a,b\r\n" becomes "\"a\",\"b\"\r\n\"", then "\"a\",\"b\"\r\n".
                    b.replace(",", "\",\"");
                    b.replace("\r\n", "\"\r\n\"");
                    b.insert(3, '"');
                    b.chop(1);
                })},
        Variant{"titles in other letter case and a corner label",
                [](Files &files) {
                    // The titles differ only in letter case.
                    files[kCatalogues].replace("catalogue,index,name", "Catalogue,Index,NAME");
                    // The label goes right after the three-byte mark, into the empty corner cell
                    // of the title row. It holds no comma, so every column stays where it was.
                    files[QStringLiteral("GoalObjective.csv")].insert(3, "Goals \\ Objectives");
                }}),
    [](const ::testing::TestParamInfo<Variant> &info) {
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// What the content review warns about: written anyway, or refused with
// --strict.
struct Finding {
    const char *name;
    Edit edit;
    QStringList lines;
};

void PrintTo(const Finding &f, std::ostream *os)
{
    *os << f.name;
}

class ImportWarns : public ExchangeTest, public ::testing::WithParamInterface<Finding>
{
};

TEST_P(ImportWarns, AndWritesUnlessStrict)
{
    const Files before = readDirectory(kbDir());
    // With strict, each finding is an error: nothing is written, and the lines are exactly those
    // listed.
    const ExchangeOutcome strict = importEdited(GetParam().edit, /*strict=*/true);
    EXPECT_EQ(strict.result, ExchangeOutcome::Result::NothingWritten);
    EXPECT_EQ(strict.errors, located(GetParam().lines));
    EXPECT_EQ(readDirectory(kbDir()), before);

    const ExchangeOutcome outcome = importEdited(GetParam().edit);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::Written);
    QStringList warnings;
    for (const QString &line : located(GetParam().lines)) {
        // ": " is searched for from the last ".csv" on, so colons in the folder path are skipped,
        // and ": warning" goes in before it. For example, "…GoalObjective.csv:1:C: objective 1 …"
        // becomes "…GoalObjective.csv:1:C: warning: objective 1 …".
        const int text = static_cast<int>(line.indexOf(QStringLiteral(": "), line.lastIndexOf(QStringLiteral(".csv"))));
        warnings << line.left(text) + QStringLiteral(": warning") + line.mid(text);
    }
    EXPECT_EQ(outcome.warnings, warnings);
    // Without strict, the edited base is written, so the placeholders must be gone.
    EXPECT_NE(readDirectory(kbDir()), before);
}

Edit clearColumn(const char *file, int column)
{
    // Row 0 holds the column titles, so clearing starts at row 1 and the column keeps its header
    // name.
    return sheet(file, [column](Rows &rows) {
        for (int r = 1; r < rows.size(); ++r)
            rows[r][column] = QString();
    });
}

Edit clearRow(const char *file, int row)
{
    // Field 0 holds the row's name, so clearing starts at field 1.
    return sheet(file, [row](Rows &rows) {
        for (int c = 1; c < rows[row].size(); ++c)
            rows[row][c] = QString();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportWarns,
    ::testing::Values(
        Finding{"an objective without a goal",
                clearColumn("GoalObjective.csv", 2),
                {"GoalObjective.csv:1:C: objective 1 \"Objectives 001\" has no goal, so the screening never lists it"}},
        Finding{"a strategy without conditions",
                clearRow("StrategyCondition.csv", 5),
                {"StrategyCondition.csv:6:A: strategy 4 \"Strategies 004\" has no organizational conditions, so it is "
                 "never suggested"}},
        Finding{"a strategy without contract terms",
                clearRow("StrategyContractTerm.csv", 1),
                {"StrategyContractTerm.csv:2:A: strategy 0 \"Strategies 000\" has no contract terms"}},
        Finding{"a specific measure without a performance measure",
                clearColumn("MeasureSpecific.csv", 236),
                {"MeasureSpecific.csv:1:IC: specific measure 235 \"SpecificMeasures 235\" belongs to no performance "
                 "measure, so the screening never lists it"}},
        Finding{"a strategy no goal reaches",
                [](Files &files) {
                    // Strategy 1's row keeps a single link, to objective 1 in field 2. Clearing
                    // that objective's goals then leaves strategy 1 unreached, and both findings
                    // are reported, the objective's first.
                    sheet("StrategyObjective.csv", [](Rows &rows) {
                        for (int c = 1; c < rows[2].size(); ++c)
                            rows[2][c] = c == 2 ? "X" : "";
                    })(files);
                    clearColumn("GoalObjective.csv", 2)(files);
                },
                {"GoalObjective.csv:1:C: objective 1 \"Objectives 001\" has no goal, so the screening never lists it",
                 "StrategyObjective.csv:3:A: strategy 1 \"Strategies 001\" is never suggested: no goal reaches any of "
                 "its objectives"}},
        Finding{"blanks around a name",
                renameEverywhere(Catalogue::Goals, 3, " Goals 003"),
                {"catalogues.csv:5:C: the name begins or ends with a blank, which the lists show"}},
        Finding{"a tab in a name",
                renameEverywhere(Catalogue::OrgConditions, 0, "Conditions\t000"),
                {"catalogues.csv:47:C: the name holds the control character U+0009"}}),
    [](const ::testing::TestParamInfo<Finding> &info) {
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Names the form's lists cannot tell apart, as a hand-edited paras.txt can
// hold them; an import refuses equal names before its review.
TEST(KnowledgeBaseReview, FindsNamesTheListsCannotTellApart)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, const char *>> strategies;  // renamed, line feed included
        QStringList findings;
    };
    // Each case renames strategies in a fresh model and lists the finding texts expected, in
    // order.
    const Case cases[] = {
        {"distinct names", {}, {}},
        {"equal names",
         {{4, "Strategies 001\n"}},
         {"strategy 4 \"Strategies 001\" has the same name as strategy 1 \"Strategies 001\", letter case ignored: "
          "the lists cannot tell them apart"}},
        {"equal but for letter case",
         {{1, "STRATEGIES 004\n"}},
         {"strategy 4 \"Strategies 004\" has the same name as strategy 1 \"STRATEGIES 004\", letter case ignored: "
          "the lists cannot tell them apart"}},
        {"a name without its line end begins another",
         {{9, "strategies 00"}, {2, "Strategies 002 and more\n"}},
         {"strategy 9 \"strategies 00\" begins the name of strategy 0 \"Strategies 000\", letter case ignored, as "
          "its line has no line end: the lists cannot tell them apart",
          "strategy 9 \"strategies 00\" begins the name of strategy 1 \"Strategies 001\", letter case ignored, as "
          "its line has no line end: the lists cannot tell them apart",
          "strategy 9 \"strategies 00\" begins the name of strategy 2 \"Strategies 002 and more\", letter case "
          "ignored, as its line has no line end: the lists cannot tell them apart",
          "strategy 9 \"strategies 00\" begins the name of strategy 3 \"Strategies 003\", letter case ignored, as "
          "its line has no line end: the lists cannot tell them apart",
          "strategy 9 \"strategies 00\" begins the name of strategy 4 \"Strategies 004\", letter case ignored, as "
          "its line has no line end: the lists cannot tell them apart",
          "strategy 9 \"strategies 00\" begins the name of strategy 5 \"Strategies 005\", letter case ignored, as "
          "its line has no line end: the lists cannot tell them apart",
          "strategy 9 \"strategies 00\" begins the name of strategy 6 \"Strategies 006\", letter case ignored, as "
          "its line has no line end: the lists cannot tell them apart",
          "strategy 9 \"strategies 00\" begins the name of strategy 7 \"Strategies 007\", letter case ignored, as "
          "its line has no line end: the lists cannot tell them apart",
          "strategy 9 \"strategies 00\" begins the name of strategy 8 \"Strategies 008\", letter case ignored, as "
          "its line has no line end: the lists cannot tell them apart"}},
        // With its line end a name finds only its equals.
        {"a name with its line end beginning another", {{2, "Strategies 001 and more\n"}}, {}},
        // An empty slot is no name.
        {"an empty name", {{6, ""}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScreeningModel model;
        KnowledgeBaseFixture::everyThirdColumnLinked().loadInto(model);
        // setName takes the text as given, so a name written without "\n" has no line end. The
        // third case tests this.
        for (const auto &[index, name] : c.strategies)
            model.setName(Catalogue::Strategies, index, QString::fromLatin1(name));
        QStringList found;
        for (const ReviewFinding &finding : KnowledgeBaseReview::indistinctNames(model)) {
            // Every finding from indistinctNames must point at a strategy's name.
            EXPECT_EQ(finding.place, ReviewFinding::Place::Name);
            EXPECT_EQ(finding.catalogue, Catalogue::Strategies);
            found << finding.text;
        }
        EXPECT_EQ(found, c.findings);
        // The whole review, which an import shows, has them too.
        QStringList reviewed;
        // The full review may report more than these names. Only its texts among the expected ones
        // are kept, and they must come in the same order.
        for (const ReviewFinding &finding : KnowledgeBaseReview::review(model)) {
            if (c.findings.contains(finding.text))
                reviewed << finding.text;
        }
        EXPECT_EQ(reviewed, c.findings);
    }
}

TEST_F(ExchangeTest, ImportRefusesAHugeSheetOrAPipeWithoutReadingThem)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no named pipes among the files of a folder";
#endif
    QFile huge(QDir(exportDir()).filePath(QStringLiteral("MeasureSpecific.csv")));
    // The exported sheet is grown in place to 17 MB, beyond the 16 MB named in the expected
    // message.
    ASSERT_TRUE(huge.resize(17 * 1024 * 1024));  // sparse: no disk, no memory
    const QString pipe = QDir(exportDir()).filePath(QStringLiteral("GoalObjective.csv"));
    // The exported sheet is removed first so that the pipe can take its name.
    QFile::remove(pipe);
    if (!makeNamedPipe(pipe))
        writeFile(pipe, QByteArray());  // where there are no pipes, an empty file stands in for it

    // The import reads exportDir directly. Each of the two files must get exactly one line,
    // GoalObjective.csv's first; only the start of the pipe's line is compared.
    const ExchangeOutcome outcome = KnowledgeBaseExchange::importCsv(exportDir(), kbDir(), false);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::NothingWritten);
    ASSERT_EQ(outcome.errors.size(), 2);
    EXPECT_TRUE(outcome.errors.at(0).startsWith(pipe + QStringLiteral(": "))) << outcome.errors.at(0).toStdString();
    EXPECT_EQ(outcome.errors.at(1), huge.fileName() + QStringLiteral(": larger than 16 MB, far more than any knowledge "
                                                                     "base needs"));
}

TEST_F(ExchangeTest, ImportCreatesAMissingDirectoryButNotOneOnRefusal)
{
    const QString fresh = work.filePath(QStringLiteral("fresh"));
    Files files = exportedFiles;
    // Emptying goal 3's name makes the import refuse.
    files[kCatalogues].replace("Goals 003", "");
    writeDirectory(csvDir(), files);
    EXPECT_EQ(KnowledgeBaseExchange::importCsv(csvDir(), fresh, false).result, ExchangeOutcome::Result::NothingWritten);
    // A refused import must not create the target folder.
    EXPECT_FALSE(QFileInfo::exists(fresh));

    EXPECT_EQ(KnowledgeBaseExchange::importCsv(exportDir(), fresh, false).result, ExchangeOutcome::Result::Written);
    // A successful import creates the folder and writes the two text files. entryList sorts by
    // name, so matrices.txt comes first.
    EXPECT_EQ(QDir(fresh).entryList(QDir::Files), (QStringList{kMatrices, kParas}));
}

TEST_F(ExchangeTest, ImportLeavesBothFilesAloneWhenOneCannotBeKeptForAWayBack)
{
    QDir(kbDir()).remove(kMatrices);
    // matrices.txt is replaced by a folder of the same name, which cannot be read as a file.
    QDir(kbDir()).mkdir(kMatrices);
    const ExchangeOutcome outcome = KnowledgeBaseExchange::importCsv(exportDir(), kbDir(), false);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::NothingWritten);
    EXPECT_EQ(outcome.errors,
              QStringList{QDir(kbDir()).filePath(kMatrices) +
                          QStringLiteral(": cannot be read to be put back if writing fails, so it is left alone")});
    // The refusal leaves the other file, paras.txt, with its placeholder bytes too.
    EXPECT_EQ(readFile(QDir(kbDir()).filePath(kParas)), "old parameters\n");
}

TEST_F(ExchangeTest, ExportRefusesWhereTheProgramWouldWithItsMessages)
{
    QList<QByteArray> lines = KnowledgeBaseFixture::everyThirdColumnLinked().matricesText().split('\n');
    // The split is at line feeds, so element 56 is the file's 57th line. One appended blank gives
    // it 47 characters where 46 were expected.
    lines[56] += ' ';  // line 57, the first MeasureObjective row
    writeFile(work.filePath(kMatrices), lines.join('\n'));
    const QString csv = work.filePath(QStringLiteral("csv"));

    ScriptedDesktop desktop;
    ExchangeOutcome outcome = KnowledgeBaseExchange::exportCsv(work.path(), csv, desktop);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::NothingWritten);
    // Export shows the same notice the program shows for this matrix. Its error line names the
    // file, the line and both character counts.
    EXPECT_EQ(desktop.notices, QStringList{QStringLiteral("PerformanceMeasure-Objective matrix has problem.")});
    EXPECT_EQ(outcome.errors,
              QStringList{work.filePath(kMatrices) + QStringLiteral(": line 57: 47 characters where 46 "
                                                                    "were expected (counting the line feed)")});
    // A refused export creates no output folder.
    EXPECT_FALSE(QFileInfo::exists(csv));

    ScriptedDesktop missing;
    outcome = KnowledgeBaseExchange::exportCsv(work.filePath(QStringLiteral("nowhere")), csv, missing);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::NothingWritten);
    // With neither source file present, both notices are shown, paras.txt's first, and still
    // nothing is created.
    EXPECT_EQ(missing.notices, (QStringList{QStringLiteral("Parameter file paras.txt not found."),
                                            QStringLiteral("Matrix file matrices.txt not found.")}));
    EXPECT_FALSE(QFileInfo::exists(csv));

    ScriptedDesktop intoAFile;
    outcome = KnowledgeBaseExchange::exportCsv(kBundled, work.filePath(kParas), intoAFile);
    // Exporting into an existing file, paras.txt, is refused with a single line.
    EXPECT_EQ(outcome.errors, QStringList{work.filePath(kParas) + QStringLiteral(": not a directory")});
}

TEST_F(ExchangeTest, ExportNamesTheFilesAlreadyThereAndWritesOnlyWhenToldToReplaceThem)
{
    Files edited = exportedFiles;
    // One sheet is edited and catalogues.csv is removed, so export finds six of its seven sheets
    // already there.
    edited[QStringLiteral("MeasureObjective.csv")] = "edited\r\n";
    edited.remove(kCatalogues);
    QDir(exportDir()).removeRecursively();
    writeDirectory(exportDir(), edited);

    ScriptedDesktop desktop;
    ExchangeOutcome outcome = KnowledgeBaseExchange::exportCsv(work.path(), exportDir(), desktop);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::NothingWritten);
    // The expected paths follow the order of KnowledgeBaseCsv::fileNames(), minus the absent
    // catalogues.csv.
    QStringList sheets = KnowledgeBaseCsv::fileNames();
    sheets.removeOne(kCatalogues);
    QStringList paths;
    for (const QString &name : sheets)
        paths << QDir(exportDir()).filePath(name);
    EXPECT_EQ(outcome.existing, paths);
    ASSERT_EQ(outcome.errors.size(), paths.size());
    // Only the first message is compared whole. The size check above ties one message to each
    // existing file.
    EXPECT_EQ(outcome.errors.front(), paths.front() + QStringLiteral(": exists already and may hold edits, so it is "
                                                                     "left alone"));
    // The refused export leaves the folder exactly as edited, with catalogues.csv still absent.
    EXPECT_EQ(readDirectory(exportDir()), edited);

    // replaceExisting writes over every sheet and restores catalogues.csv, so the folder matches
    // the first export again.
    outcome = KnowledgeBaseExchange::exportCsv(work.path(), exportDir(), desktop, /*replaceExisting=*/true);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::Written);
    EXPECT_TRUE(outcome.existing.isEmpty());
    EXPECT_EQ(readDirectory(exportDir()), exportedFiles);
}

// The picture is one of the set: when it cannot be written, neither are the
// two text files.
TEST_F(ExchangeTest, ImportWritesThePictureWithTheTextFilesOrNothing)
{
    writeFile(QDir(exportDir()).filePath(QStringLiteral("logo.bmp")), "BM picture");
    // A folder named logo.bmp in the target makes the picture impossible to write.
    QDir(kbDir()).mkdir(QStringLiteral("logo.bmp"));
    ExchangeOutcome outcome = KnowledgeBaseExchange::importCsv(exportDir(), kbDir(), false);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::NothingWritten);
    // Both text files keep their placeholders, even though they could have been written
    // themselves.
    EXPECT_EQ(readFile(QDir(kbDir()).filePath(kParas)), "old parameters\n");
    EXPECT_EQ(readFile(QDir(kbDir()).filePath(kMatrices)), "old matrices\n");

    QDir(kbDir()).rmdir(QStringLiteral("logo.bmp"));
    outcome = KnowledgeBaseExchange::importCsv(exportDir(), kbDir(), false);
    EXPECT_EQ(outcome.result, ExchangeOutcome::Result::Written);
    EXPECT_EQ(readFile(QDir(kbDir()).filePath(QStringLiteral("logo.bmp"))), "BM picture");
    // The written paras.txt begins with "12 Goals", so the text files went in together with the
    // picture.
    EXPECT_TRUE(readFile(QDir(kbDir()).filePath(kParas)).startsWith("12 Goals\n"));
}

TEST(ReplaceFilesTogether, PutsBackWhatWasReplacedWhenALaterFileFails)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    // The third target's folder does not exist, so its write fails after the first two entries
    // have been handled.
    const QString unwritable = dir.filePath(QStringLiteral("missing/folder.txt"));
    writeFile(kept, "old");

    const FileSetOutcome failed = ReplaceFilesTogether({{kept, "new"}, {fresh, "new"}, {unwritable, "new"}});
    EXPECT_EQ(failed.result, FileSetOutcome::Result::WriteFailed);
    // The outcome names the path whose write failed.
    EXPECT_EQ(failed.path, unwritable);
    // kept.txt is restored to "old", and fresh.txt, which did not exist before, is not left
    // behind.
    EXPECT_EQ(readFile(kept), "old");
    EXPECT_FALSE(QFileInfo::exists(fresh));
    // Hidden entries are listed too, so no temporary or backup file may remain beside kept.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("kept.txt")});

    // Without the failing path, both files take the new bytes.
    const FileSetOutcome replaced = ReplaceFilesTogether({{kept, "new"}, {fresh, "new"}});
    EXPECT_EQ(replaced.result, FileSetOutcome::Result::Replaced);
    EXPECT_EQ(readFile(kept), "new");
    EXPECT_EQ(readFile(fresh), "new");
}

}  // namespace

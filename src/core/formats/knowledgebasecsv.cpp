/*
 * Turns a screening model's names and base matrices into CSV sheets, and reads such sheets back,
 * reporting every problem at the spreadsheet cell that holds it. exportFiles writes catalogues.csv
 * and one sheet per matrix through CsvTable::write. importFiles runs an Importer, which reads
 * catalogues.csv first, because each matrix sheet's header and row names are compared with the
 * names stored from it. Those names are compared only for catalogues that were read without
 * problems. The links of each matrix then go into a MatrixSet that becomes the model's base
 * matrices. Problems for each file pass through a FileProblems, which keeps only the first few and
 * adds a count of the rest when it is destroyed.
 */
#include "formats/knowledgebasecsv.h"

#include "formats/csvtable.h"
#include "formats/parameterfile.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace {

// Problems shown for one file; the rest are counted.
constexpr int kMostProblemsPerFile = 10;

// The header of catalogues.csv, in order. The three constants below are positions in it and in
// every row.
constexpr std::array<const char *, 3> kCatalogueColumns = {"catalogue", "index", "name"};
constexpr int kCatalogueColumn = 0;
constexpr int kIndexColumn = 1;
constexpr int kNameColumn = 2;

// Export always writes this mark; import also accepts x and 1.
constexpr char kExportLink[] = "X";

// Every text about the files, in one place. A text that takes names or
// cells is filled in one call of arg(), so that a "%1" they hold stays as
// it is.
namespace Text {
const char kEmptyFile[] = "the file is empty";
const char kSeparatedBy[] = "the fields are separated by %1, not commas: save the sheet as CSV with commas";
const char kMoreProblems[] = "problems in this file not shown: %1";

const char kCataloguesHeader[] = "the first row must name the columns catalogue, index, name";
const char kBeyondName[] = "only the columns catalogue, index and name are read: this cell would be lost";
const char kUnknownCatalogue[] = "\"%1\" is not a catalogue; the catalogues are %2, in this order";
const char kCatalogueOutOfOrder[] = "the rows of %1 must stand together, before those of %2";
const char kWrongCount[] = "%1 has %2 items; it must have exactly %3";
const char kTooManyItems[] = "%1 has more than %2 items";
const char kWrongIndex[] = "the index of this row must be %1 (its place in %2, counted from 0), not \"%3\"";
const char kEmptyName[] = "the name is empty";
const char kLineBreak[] = "the name holds a line break; paras.txt has one name per line";
const char kNotLatin1[] =
    "the name holds \"%1\" (U+%2), which paras.txt cannot carry: it holds Western European (Latin-1) letters only";
const char kTooLong[] = "the name is %1 characters long; paras.txt reads at most %2 in a line";
const char kRepeated[] = "the same name as row %1, letter case ignored: the lists could not tell them apart";

const char kColumnMissing[] = "the column of %1 %2 \"%3\" is missing: the columns must be the %4 of %5, in order";
const char kColumnName[] = "\"%1\" is not %2 %3 \"%4\": the columns must be the %5 of %6, in order";
const char kRowMissing[] = "the row of %1 %2 \"%3\" is missing: the sheet must have a row for each of the %4 %5";
const char kRowName[] = "\"%1\" is not %2 %3 \"%4\": the rows must be the %5 of %6, in order";
const char kBeyondColumns[] = "there are %1 %2: this cell is beyond the last column";
const char kBeyondRows[] = "there are %1 %2: this row is beyond the last";
const char kNotALinkMark[] = "\"%1\" is not a link mark: X, x or 1 marks a link; empty, - or 0 none";
}  // namespace Text

// These helpers turn the keys and words of a catalogue into QStrings for use with arg().
QString catalogueName(Catalogue c)
{
    return QLatin1String(catalogueKey(c));
}
QString one(Catalogue c)
{
    return QLatin1String(itemWord(c));
}
QString many(Catalogue c)
{
    return QLatin1String(itemsWord(c));
}
QString text(const char *t)
{
    return QString::fromLatin1(t);
}

// The row of catalogues.csv that holds an item, counted from 1.
int catalogueRow(Catalogue c, int index)
{
    // Row 1 is the header, so the first item of the first catalogue is row 2. Each catalogue
    // before c adds its full capacity, because export writes every slot. For example, if the first
    // catalogue held 10 items, item 3 of the second would be at row 2 + 10 + 3 = 15.
    int row = 2;
    for (Catalogue before : kAllCatalogues) {
        if (before == c)
            break;
        row += capacity(before);
    }
    return row + index;
}

int fileOrder(const QString &file)
{
    // A file missing from fileNames() gives -1 and so sorts before all the others.
    return static_cast<int>(KnowledgeBaseCsv::fileNames().indexOf(file));
}

bool isLinkMark(const QString &cell)
{
    // The strings must match exactly. The caller trims the cell first, so a padded X still counts
    // as a link.
    return cell == QLatin1String("X") || cell == QLatin1String("x") || cell == QLatin1String("1");
}

bool isNoLinkMark(const QString &cell)
{
    // An empty cell means no link, so cells a spreadsheet leaves empty read as unlinked.
    return cell.isEmpty() || cell == QLatin1String("-") || cell == QLatin1String("0");
}

// The problems of one file, at most kMostProblemsPerFile of them shown.
class FileProblems
{
public:
    // Holds a reference to the shared problem list, so it must not outlive that list.
    FileProblems(QString file, std::vector<SheetProblem> &all) : m_file(std::move(file)), m_all(all) {}
    // The count of unshown problems goes in at row 0, which where() shows as the whole file. For
    // example, 13 problems show 10 and then a count of 3.
    ~FileProblems()
    {
        if (m_count > kMostProblemsPerFile)
            m_all.push_back({m_file, 0, 0, text(Text::kMoreProblems).arg(m_count - kMostProblemsPerFile)});
    }
    // Copying is refused because every copy's destructor would add the count again.
    FileProblems(const FileProblems &) = delete;
    FileProblems &operator=(const FileProblems &) = delete;

    void add(int row, int column, const QString &problem)
    {
        // Every problem is counted, but only the first kMostProblemsPerFile are stored.
        if (++m_count <= kMostProblemsPerFile)
            m_all.push_back({m_file, row, column, problem});
    }

private:
    QString m_file;
    std::vector<SheetProblem> &m_all;
    int m_count = 0;
};

// The sheet of a file, or nothing when it cannot be read as one.
std::optional<CsvTable> readSheet(const QByteArray &bytes, FileProblems &problems)
{
    CsvSyntaxError error;
    std::optional<CsvTable> table = CsvTable::parse(bytes, &error);
    if (!table) {
        // A syntax error stops the whole file, and none of its cells are read.
        problems.add(error.row, error.column, error.text);
        return std::nullopt;
    }
    // This also happens when every row held only empty fields, since parse drops such rows.
    if (table->rowCount() == 0) {
        problems.add(0, 0, text(Text::kEmptyFile));
        return std::nullopt;
    }
    // A sheet saved with another separator reads as one field per row.
    if (table->fieldCount(0) == 1) {
        const QString first = table->field(0, 0);
        // Only the first row is tested, and only when it parsed as a single field. A semicolon or
        // a tab in that field is taken as the separator the sheet was saved with.
        for (const auto &[separator, called] :
             {std::pair{QLatin1Char(';'), "semicolons"}, std::pair{QLatin1Char('\t'), "tabs"}}) {
            if (first.contains(separator)) {
                problems.add(1, 0, text(Text::kSeparatedBy).arg(QLatin1String(called)));
                return std::nullopt;
            }
        }
    }
    return table;
}

// Cells beyond `lastColumn` of a row must be empty. One such cell is
// reported per file: a column added by mistake shows in many rows.
void checkBeyond(const CsvTable &table, int row, int lastColumn, const QString &problem, FileProblems &problems,
                 bool &reported)
{
    // The caller shares reported across all rows of one file, so after the first report the loop
    // ends at once on every later row.
    for (int column = lastColumn + 1; column < table.fieldCount(row) && !reported; ++column) {
        if (!table.field(row, column).isEmpty()) {
            problems.add(row + 1, column, problem);
            reported = true;
        }
    }
}

// Why a name cannot stand in the parameter file, or nothing.
std::optional<QString> nameProblem(const QString &name)
{
    // A name made only of blanks counts as empty.
    if (name.trimmed().isEmpty())
        return text(Text::kEmptyName);
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return text(Text::kLineBreak);
    // The check goes by code point, so a character outside the Basic Multilingual Plane is shown
    // whole rather than as two halves. Anything above U+00FF, where Latin-1 ends, is refused.
    for (char32_t u : name.toUcs4()) {
        if (u > 0xFF)
            return text(Text::kNotLatin1)
                .arg(QString::fromUcs4(&u, 1), QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    // size() counts UTF-16 units. After the Latin-1 test every character is a single unit, so the
    // count equals the number of characters.
    if (name.size() > kLongestNameLine)
        return text(Text::kTooLong).arg(name.size()).arg(kLongestNameLine);
    return std::nullopt;
}

// Holds the state of one import: the model being filled, the problems found, the links read so far
// and the catalogues that were read cleanly. run moves the result out, so it is meant to be called
// once.
class Importer
{
public:
    explicit Importer(const QHash<QString, QByteArray> &files) : m_files(files) {}

    KnowledgeBaseCsv::Import run()
    {
        // Catalogues must come first, because readMatrix compares the sheets against the names set
        // here and looks at m_usable.
        readCatalogues();
        for (Matrix m : kAllMatrices)
            readMatrix(m);
        // The matrices are set even when some files failed; whether the model can be used is told
        // by the problem list alone.
        m_import.model.setBaseMatrices(m_cells);
        return std::move(m_import);
    }

private:
    void readCatalogues()
    {
        const QString file = QLatin1String(KnowledgeBaseCsv::kCataloguesFile);
        FileProblems problems(file, m_import.problems);
        // QHash::value gives an empty array for a file that is absent, which readSheet reports as
        // an empty file.
        const std::optional<CsvTable> table = readSheet(m_files.value(file), problems);
        if (!table)
            return;
        // Each header cell is trimmed and compared with letter case ignored. Only the first
        // mismatch is reported, and the rows below are still read.
        for (int column = 0; column < static_cast<int>(kCatalogueColumns.size()); ++column) {
            if (table->field(0, column).trimmed().compare(QLatin1String(kCatalogueColumns[static_cast<size_t>(column)]),
                                                          Qt::CaseInsensitive) != 0) {
                problems.add(1, column, text(Text::kCataloguesHeader));
                break;
            }
        }
        bool beyondReported = false;
        checkBeyond(*table, 0, kNameColumn, text(Text::kBeyondName), problems, beyondReported);

        std::array<int, kCatalogueCount> counts{};
        std::array<bool, kCatalogueCount> clean;
        clean.fill(true);
        std::array<bool, kCatalogueCount> indicesFollow;
        indicesFollow.fill(true);
        // The names taken so far, with their line feed, and the row of each.
        std::array<std::vector<std::pair<QString, int>>, kCatalogueCount> namesTaken;
        // The position in kAllCatalogues of the catalogue whose rows are being read, or -1 before
        // the first row. Catalogues may only move forward in that order.
        int current = -1;

        // Besides reporting the problem, marks the catalogue as unusable, so that no matrix
        // compares its names with it. An unknown catalogue key goes through problems.add alone and
        // marks none.
        auto refuse = [&](int k, int row, int column, const QString &problem) {
            problems.add(row, column, problem);
            clean[static_cast<size_t>(k)] = false;
        };
        // The catalogue being read and those skipped before `next` must be
        // complete; one with too many items was reported at the first extra.
        auto closeUpTo = [&](int next, int row) {
            // Starts with the catalogue being left, not the next one. std::max maps -1 to 0. A
            // catalogue that was skipped entirely has a count of 0, and each gets its own
            // wrong-count problem at the row that skipped it.
            for (int k = std::max(current, 0); k < next; ++k) {
                const Catalogue c = kAllCatalogues[static_cast<size_t>(k)];
                if (counts[static_cast<size_t>(k)] < capacity(c))
                    refuse(k, row, kCatalogueColumn,
                           text(Text::kWrongCount)
                               .arg(catalogueName(c))
                               .arg(counts[static_cast<size_t>(k)])
                               .arg(capacity(c)));
            }
        };

        for (int r = 1; r < table->rowCount(); ++r) {
            // r is the table row counted from 0. row is the spreadsheet row counted from 1, which
            // every report uses.
            const int row = r + 1;
            checkBeyond(*table, r, kNameColumn, text(Text::kBeyondName), problems, beyondReported);
            const QString key = table->field(r, kCatalogueColumn).trimmed();
            int k = 0;
            // After trimming, the catalogue key must match exactly, letter case included.
            while (k < kCatalogueCount && key != catalogueName(kAllCatalogues[static_cast<size_t>(k)]))
                ++k;
            if (k == kCatalogueCount) {
                problems.add(row, kCatalogueColumn, text(Text::kUnknownCatalogue).arg(key, catalogueList()));
                continue;
            }
            // A row of an earlier catalogue after a later one has started is refused and not
            // counted.
            if (k < current) {
                refuse(k, row, kCatalogueColumn,
                       text(Text::kCatalogueOutOfOrder)
                           .arg(key, catalogueName(kAllCatalogues[static_cast<size_t>(current)])));
                continue;
            }
            if (k > current) {
                closeUpTo(k, row);
                current = k;
            }
            const Catalogue c = kAllCatalogues[static_cast<size_t>(k)];
            // An item's index is its place among its catalogue's rows, whatever the index column
            // says. The count keeps rising past capacity, so only the first extra row, where index
            // equals capacity, is reported.
            const int index = counts[static_cast<size_t>(k)]++;
            if (index >= capacity(c)) {
                if (index == capacity(c))
                    refuse(k, row, kCatalogueColumn, text(Text::kTooManyItems).arg(key).arg(capacity(c)));
                continue;
            }
            const QString given = table->field(r, kIndexColumn).trimmed();
            // Only the first wrong index in a catalogue is reported: after one missing or repeated
            // row, every later index would be wrong too.
            if (indicesFollow[static_cast<size_t>(k)] && given != QString::number(index)) {
                refuse(k, row, kIndexColumn, text(Text::kWrongIndex).arg(index).arg(key, given));
                indicesFollow[static_cast<size_t>(k)] = false;
            }
            const QString name = table->field(r, kNameColumn);
            // The slot of a refused name is left unset, and the catalogue is marked unusable.
            if (const std::optional<QString> problem = nameProblem(name)) {
                refuse(k, row, kNameColumn, *problem);
                continue;
            }
            // The lists tell names apart as the form finds them; with their
            // line feeds, one finds another when they are equal, letter case
            // ignored.
            const QString named = name + QLatin1Char('\n');
            std::vector<std::pair<QString, int>> &taken = namesTaken[static_cast<size_t>(k)];
            // NameFindsItem is tried between the new name and each earlier one. A repeat is
            // reported with the earlier row and is not stored.
            const auto found = std::find_if(taken.begin(), taken.end(),
                                            [&](const auto &earlier) { return NameFindsItem(named, earlier.first); });
            if (found != taken.end()) {
                refuse(k, row, kNameColumn, text(Text::kRepeated).arg(found->second));
                continue;
            }
            taken.emplace_back(named, row);
            // The model stores names with their line feed. The sheets are compared with and
            // exported from bareName.
            m_import.model.setName(c, index, named);
        }
        // A catalogue left short at the end of the file is reported at the row after the last.
        closeUpTo(kCatalogueCount, table->rowCount() + 1);
        // This is reached only when catalogues.csv could be read. Otherwise m_usable stays all
        // false, and no matrix compares names.
        m_usable = clean;
    }

    static QString catalogueList()
    {
        QStringList keys;
        for (Catalogue c : kAllCatalogues)
            keys << catalogueName(c);
        return keys.join(QStringLiteral(", "));
    }

    void readMatrix(Matrix m)
    {
        const QString file = KnowledgeBaseCsv::matrixFileName(m);
        FileProblems problems(file, m_import.problems);
        const std::optional<CsvTable> table = readSheet(m_files.value(file), problems);
        if (!table)
            return;
        // The catalogue named along the rows and the one named along the columns.
        const Catalogue rows = shape(m).rows;
        const Catalogue columns = shape(m).columns;
        const QString catalogues = QLatin1String(KnowledgeBaseCsv::kCataloguesFile);

        // A name that differs is reported once per direction: after a
        // column or row too many or too few, every later one differs too.
        if (m_usable[static_cast<size_t>(columns)]) {
            // Matrix column c is sheet column c + 1, after the column of row names. Names are
            // compared exactly, without trimming.
            for (int c = 0; c < columnCount(m); ++c) {
                const QString given = table->field(0, c + 1);
                const QString expected = m_import.model.bareName(columns, c);
                if (given == expected)
                    continue;
                // An empty header cell means the column is missing; a non-empty one means the name
                // is wrong.
                if (given.isEmpty())
                    problems.add(1, c + 1,
                                 text(Text::kColumnMissing)
                                     .arg(one(columns), QString::number(c), expected, many(columns), catalogues));
                else
                    problems.add(
                        1, c + 1,
                        text(Text::kColumnName)
                            .arg(given, one(columns), QString::number(c), expected, many(columns), catalogues));
                break;
            }
        }
        // Column 0 holds the row names, so the last matrix column is at index columnCount(m). Any
        // non-empty cell after it is beyond.
        const QString beyondColumns = text(Text::kBeyondColumns).arg(columnCount(m)).arg(many(columns));
        bool beyondReported = false;
        checkBeyond(*table, 0, columnCount(m), beyondColumns, problems, beyondReported);

        // Row names are checked only against a catalogue that was read cleanly, and only up to the
        // first mismatch.
        bool namesFollow = m_usable[static_cast<size_t>(rows)];
        RelationMatrix &matrix = m_cells[m];
        for (int r = 0; r < rowCount(m); ++r) {
            // Matrix row r is table row r + 1, below the header, and spreadsheet row r + 2.
            const int t = r + 1;
            const int row = t + 1;
            const QString expected = m_import.model.bareName(rows, r);
            // A sheet with too few rows is reported at the first missing row and read no further.
            // Links from the earlier rows stay set.
            if (t >= table->rowCount()) {
                problems.add(
                    row, 0,
                    text(Text::kRowMissing)
                        .arg(one(rows), QString::number(r), expected, QString::number(rowCount(m)), many(rows)));
                return;
            }
            const QString given = table->field(t, 0);
            if (namesFollow && given != expected) {
                problems.add(
                    row, 0,
                    text(Text::kRowName).arg(given, one(rows), QString::number(r), expected, many(rows), catalogues));
                namesFollow = false;
            }
            for (int c = 0; c < columnCount(m); ++c) {
                // Cells are trimmed before they are judged. Each cell that is neither kind of mark
                // is reported and sets no link.
                const QString cell = table->field(t, c + 1).trimmed();
                if (isLinkMark(cell))
                    matrix.setCell(r, c, 1);
                else if (!isNoLinkMark(cell))
                    problems.add(row, c + 1, text(Text::kNotALinkMark).arg(cell));
            }
            checkBeyond(*table, t, columnCount(m), beyondColumns, problems, beyondReported);
        }
        if (table->rowCount() > rowCount(m) + 1) {
            // Rows left empty in between are as good as trailing ones.
            for (int t = rowCount(m) + 1; t < table->rowCount(); ++t) {
                // Only the first non-empty cell below the matrix is reported, and then reading the
                // file ends.
                for (int column = 0; column < table->fieldCount(t); ++column) {
                    if (!table->field(t, column).isEmpty()) {
                        problems.add(t + 1, column, text(Text::kBeyondRows).arg(rowCount(m)).arg(many(rows)));
                        return;
                    }
                }
            }
        }
    }

    // A reference to the caller's files, so the Importer must not outlive them.
    const QHash<QString, QByteArray> &m_files;
    KnowledgeBaseCsv::Import m_import;
    // The links read so far, the model's base matrices once all are read.
    MatrixSet m_cells;
    // Catalogues read without any problem, whose names the matrices' names
    // can be compared with.
    std::array<bool, kCatalogueCount> m_usable{};
};

}  // namespace

QString SheetProblem::where(const QString &directory) const
{
    const QString path = QDir(directory).filePath(file);
    // Row 0 means the whole file, so no cell is named. Otherwise the column is given as letters:
    // row 4, column 2 gives path:4:C.
    if (row == 0)
        return path;
    return QStringLiteral("%1:%2:%3").arg(path, QString::number(row), CsvTable::columnName(column));
}

QString SheetProblem::describe(const QString &directory) const
{
    return where(directory) + QStringLiteral(": ") + text;
}

QString KnowledgeBaseCsv::matrixFileName(Matrix m)
{
    return QLatin1String(matrixKey(m)) + QStringLiteral(".csv");
}

QStringList KnowledgeBaseCsv::fileNames()
{
    QStringList names{QLatin1String(kCataloguesFile)};
    for (Matrix m : kAllMatrices)
        names << matrixFileName(m);
    return names;
}

std::vector<std::pair<QString, QByteArray>> KnowledgeBaseCsv::exportFiles(const ScreeningModel &model)
{
    std::vector<std::pair<QString, QByteArray>> files;
    QList<QStringList> catalogues{{QLatin1String(kCatalogueColumns[0]), QLatin1String(kCatalogueColumns[1]),
                                   QLatin1String(kCatalogueColumns[2])}};
    for (Catalogue c : kAllCatalogues) {
        // Every slot up to capacity is written, empty names included, which keeps catalogueRow's
        // arithmetic true for the exported file.
        for (int i = 0; i < capacity(c); ++i)
            catalogues << QStringList{catalogueName(c), QString::number(i), model.bareName(c, i)};
    }
    files.emplace_back(QLatin1String(kCataloguesFile), CsvTable::write(catalogues));

    for (Matrix m : kAllMatrices) {
        const RelationMatrix &matrix = model.baseMatrices()[m];
        // The empty corner cell puts matrix column c at sheet column c + 1, where import looks for
        // it.
        QStringList header{QString()};
        for (int c = 0; c < matrix.columns(); ++c)
            header << model.bareName(shape(m).columns, c);
        QList<QStringList> sheet{header};
        for (int r = 0; r < matrix.rows(); ++r) {
            QStringList row{model.bareName(shape(m).rows, r)};
            for (int c = 0; c < matrix.columns(); ++c)
                row << (matrix.linked(r, c) ? QLatin1String(kExportLink) : QString());
            sheet << row;
        }
        files.emplace_back(matrixFileName(m), CsvTable::write(sheet));
    }
    return files;
}

KnowledgeBaseCsv::Import KnowledgeBaseCsv::importFiles(const QHash<QString, QByteArray> &files)
{
    return Importer(files).run();
}

// Places a problem at the cell import reads that item's name from.
SheetProblem KnowledgeBaseCsv::atName(Catalogue c, int index, const QString &text)
{
    return {QLatin1String(kCataloguesFile), catalogueRow(c, index), kNameColumn, text};
}

SheetProblem KnowledgeBaseCsv::atMatrixRow(Matrix m, int row, const QString &text)
{
    // Two is added: one for the header row and one for counting from 1.
    return {matrixFileName(m), row + 2, 0, text};
}

SheetProblem KnowledgeBaseCsv::atMatrixColumn(Matrix m, int column, const QString &text)
{
    // One is added for the column of row names.
    return {matrixFileName(m), 1, column + 1, text};
}

void KnowledgeBaseCsv::sortByPlace(std::vector<SheetProblem> &problems)
{
    // Within a file, problems of the whole file (row 0) come before cell problems. The stable sort
    // keeps the order of problems that share a cell.
    std::stable_sort(problems.begin(), problems.end(), [](const SheetProblem &a, const SheetProblem &b) {
        return std::tuple(fileOrder(a.file), a.row, a.column) < std::tuple(fileOrder(b.file), b.row, b.column);
    });
}

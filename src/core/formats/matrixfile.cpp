/*
 * Loads the six base matrices from the matrix text file and writes that file back. MatrixReader
 * walks the file through a TextLineReader in one fixed order: the leading lines, then for each
 * matrix its separator lines (none before the first) and one row line per row, then the trailing
 * lines. It checks each row line's length before copying its cells into its own copy of the base
 * matrices. LoadMatrices turns the reader's outcome into a model update and a notice.
 */
#include "formats/matrixfile.h"

#include "formats/textlinereader.h"
#include "messages.h"

#include <cstddef>
#include <iterator>

namespace {

// Unreadable comes only from a read error. A file that ends early reads empty lines, so its first
// missing row is Malformed.
enum class Outcome { Loaded, Malformed, Unreadable };

constexpr char kFirstTitlePrefix[] = "Quendrel knowledge base. ";
constexpr char kTitleEnd[] = " (X = linked, - = not linked; rows and columns in the order of paras.txt)";
constexpr char kLastLine[] = "-- end of the six matrices --";
constexpr char kNoLink = '-';
constexpr int kRulerStep = 10;

// The units digit of every column above its cell.
QByteArray unitsRuler(int columns)
{
    QByteArray line;
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            line += ' ';
        line += static_cast<char>('0' + c % kRulerStep);
    }
    return line;
}

// The full column number above every tenth cell.
QByteArray tensRuler(int columns)
{
    QByteArray line;
    for (int c = 0; c < columns; c += kRulerStep) {
        line = line.leftJustified(2 * c, ' ');
        line += QByteArray::number(c);
    }
    return line;
}

class MatrixReader
{
public:
    // The reader starts from a copy of the current base matrices, so rows it never reaches keep
    // their old cells.
    MatrixReader(TextLineReader &reader, const MatrixSet &base) : m_reader(reader), m_cells(base) {}

    Outcome read()
    {
        // Before the first matrix: the title line and the units ruler.
        if (!skip(kMatrixFileLeadingLines))
            return Outcome::Unreadable;
        for (Matrix m : kAllMatrices) {
            if (m != kAllMatrices.front() && !skip(kMatrixFileSeparatorLines))
                return Outcome::Unreadable;
            for (int row = 0; row < rowCount(m); ++row) {
                TextLineReader::Line line;
                if (!next(line))
                    return Outcome::Unreadable;
                // The length counts the line feed, and Line::size counts a carriage return and
                // line feed as one character, so CRLF rows pass too. With 23 columns, 46 is
                // expected.
                if (line.size() != rowLineLength(m)) {
                    // The line number is already counted from 1 by next(). A row past the end of
                    // the file has length 0 and is marked missing.
                    m_problem = {m, m_lineNumber, static_cast<int>(line.size()), rowLineLength(m),
                                 m_reader.exhausted()};
                    return Outcome::Malformed;
                }
                // Cells are stored only after the length check passes, so a malformed row changes
                // nothing.
                storeRow(m, row, line);
            }
        }
        // Skipping the trailing line succeeds even at the end of the file, since only a read error
        // fails a read.
        return skip(kMatrixFileTrailingLines) ? Outcome::Loaded : Outcome::Unreadable;
    }

    const MatrixSet &cells() const { return m_cells; }
    const MatrixFileProblem &problem() const { return m_problem; }

private:
    // A line past the end of the file reads as empty, so a missing row fails
    // its length check like any row of the wrong length.
    bool next(TextLineReader::Line &line)
    {
        ++m_lineNumber;
        // A buffer of 600 lets one read take at most 599 characters.
        return m_reader.readLine(kMatrixLineBuffer, line);
    }

    bool skip(int lines)
    {
        TextLineReader::Line ignored;
        for (int i = 0; i < lines; ++i) {
            if (!next(ignored))
                return false;
        }
        return true;
    }

    void storeRow(Matrix m, int row, const TextLineReader::Line &line)
    {
        RelationMatrix &matrix = m_cells[m];
        const int columns = matrix.columns();
        // The cells are row-major, so row r starts at r * columns; the product is taken in size_t.
        unsigned char *cells = matrix.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        for (int column = 0; column < columns; ++column)
            cells[column] = line.at(2 * column) == kLinkMark ? 1 : 0;
    }

    TextLineReader &m_reader;
    MatrixSet m_cells;
    MatrixFileProblem m_problem;
    int m_lineNumber = 0;
};

}  // namespace

QString matrixProblemMessage(Matrix m)
{
    // Each matrix's enum value indexes its own message.
    static_assert(std::size(Messages::kMatrixProblems) == kMatrixCount, "one message per matrix");
    return Messages::text(Messages::kMatrixProblems[static_cast<size_t>(m)]);
}

QString describeMatrixFileProblem(const MatrixFileProblem &problem)
{
    // A missing line has no length worth reporting, only the one expected.
    if (problem.missing)
        return QStringLiteral("line %1: missing, the file ends before it (%2 characters were expected)")
            .arg(problem.line)
            .arg(problem.expected);
    return QStringLiteral("line %1: %2 characters where %3 were expected (counting the line feed)")
        .arg(problem.line)
        .arg(problem.length)
        .arg(problem.expected);
}

bool LoadMatrices(ScreeningModel &model, Desktop &desktop, const QString &path, MatrixFileProblem *problem)
{
    TextLineReader reader(path);
    // When the file cannot be opened, no cell is touched.
    if (!reader.open()) {
        desktop.ShowNotice(Messages::text(Messages::kMatricesNotFound));
        return false;
    }
    MatrixReader matrices(reader, model.baseMatrices());
    switch (matrices.read()) {
    case Outcome::Loaded:
        model.setBaseMatrices(matrices.cells());
        return true;
    case Outcome::Malformed:
        // The rows before the faulty one stay loaded.
        model.setBaseMatrices(matrices.cells());
        if (problem)
            *problem = matrices.problem();
        // The caller gets the details through problem, while the user sees the notice of the
        // matrix the row belongs to.
        desktop.ShowNotice(matrixProblemMessage(matrices.problem().matrix));
        return false;
    // A read error commits nothing and ends in the same notice as a file that is not found.
    case Outcome::Unreadable:
        break;
    }
    desktop.ShowNotice(Messages::text(Messages::kMatricesNotFound));
    return false;
}

QByteArray MatrixFileText(const MatrixSet &matrices)
{
    QByteArray text;
    for (Matrix m : kAllMatrices) {
        const MatrixShape s = shape(m);
        const QByteArray title = QByteArray(matrixKey(m)) + ": rows = " + QByteArray::number(rowCount(m)) + ' ' +
                                 itemsWord(s.rows) + ", columns = " + QByteArray::number(columnCount(m)) + ' ' +
                                 itemsWord(s.columns) + kTitleEnd;
        if (m == kAllMatrices.front()) {
            text += kFirstTitlePrefix + title + '\n';
        } else {
            text += title + '\n';
            text += tensRuler(columnCount(m)) + '\n';
        }
        text += unitsRuler(columnCount(m)) + '\n';
        const RelationMatrix &matrix = matrices[m];
        for (int r = 0; r < matrix.rows(); ++r) {
            // 2 * columns - 1 blanks plus the line feed below give the rowLineLength the reader
            // checks.
            QByteArray row(rowLineLength(m) - 1, ' ');
            for (int c = 0; c < matrix.columns(); ++c)
                row[2 * c] = matrix.linked(r, c) ? kLinkMark : kNoLink;
            text += row + '\n';
        }
    }
    return text + kLastLine + '\n';
}

/*
 * Tests LoadMatrices, which reads a matrix file into the model's base matrices and reports
 * failures both as a desktop notice and in a MatrixFileProblem record. Each test starts from a
 * well-formed text that the fixture writes from a fixed link pattern. It then edits that text line
 * by line with linesOf, joinLines and firstRowLine, and loads it through MatrixFileTest::load.
 * load clears the earlier notices and problem before every call, so each check sees only the
 * latest load. fillBase sets every base cell to 1 beforehand, so cells a failed load never reached
 * stay visibly distinct from the cells it wrote.
 */
#include "formats/matrixfile.h"
#include "knowledgebasefixture.h"
#include "messages.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A knowledge base whose matrices hold a recognisable pattern.
KnowledgeBaseFixture patterned()
{
    // A cell is linked when (r*7 + c*3) % 5 == 0. For example, (0,0) is linked and so is (1,1),
    // since 10 % 5 = 0, but (0,1) is not, since 3 % 5 = 3.
    KnowledgeBaseFixture kb;
    for (Matrix m : kAllMatrices) {
        for (int r = 0; r < rowCount(m); ++r) {
            for (int c = 0; c < columnCount(m); ++c) {
                if ((r * 7 + c * 3) % 5 == 0)
                    kb.link(m, r, c);
            }
        }
    }
    return kb;
}

// First line (counted from 1) of a matrix's rows in a well-formed file.
int firstRowLine(Matrix m)
{
    // Starts after the file's leading lines. For each matrix before `m` in kAllMatrices, it adds
    // that matrix's rows and the separator lines that follow them.
    int line = kMatrixFileLeadingLines + 1;
    for (Matrix before : kAllMatrices) {
        if (before == m)
            break;
        line += rowCount(before) + kMatrixFileSeparatorLines;
    }
    return line;
}

QList<QByteArray> linesOf(const QByteArray &text)
{
    // Splitting at each line feed leaves an empty piece after the final one, so this relies on the
    // text ending with a line feed.
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();  // after the final line feed
    return lines;
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    // A line feed goes after every line, the last included, so joinLines(linesOf(text)) gives back
    // a text that ended with one.
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + '\n';
    return text;
}

class MatrixFileTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("matrices.txt")); }

    bool load(const QByteArray &text)
    {
        writeFile(path(), text);
        desktop.notices.clear();
        problem = MatrixFileProblem();
        return LoadMatrices(model, desktop, path(), &problem);
    }

    // Fills the base matrices with links everywhere, so that cells a load did
    // not reach are told apart from cells it cleared.
    void fillBase()
    {
        MatrixSet full;
        for (Matrix m : kAllMatrices)
            std::fill(full[m].data(), full[m].data() + cellCount(m), 1);
        model.setBaseMatrices(full);
    }

    QTemporaryDir dir;
    ScreeningModel model;
    ScriptedDesktop desktop;
    MatrixFileProblem problem;
    const KnowledgeBaseFixture kb = patterned();
};

}  // namespace

TEST_F(MatrixFileTest, WellFormedFileLoadsTheSameCellsWithLfOrCrLf)
{
    // The model is rebuilt on each pass, so the CR LF load cannot pass on cells left over from the
    // LF load.
    for (bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        model = ScreeningModel();
        ASSERT_EQ(kb.matricesText(crlf).count('\n'), 162);
        ASSERT_TRUE(load(kb.matricesText(crlf)));
        EXPECT_EQ(model.baseMatrices(), kb.cells);
        EXPECT_TRUE(desktop.notices.isEmpty());
    }
    // Only the base copy is written.
    EXPECT_EQ(model.workingMatrices(), MatrixSet());
}

TEST_F(MatrixFileTest, RowOfWrongLengthStopsAtItsMatrixAndKeepsWhatCameBefore)
{
    struct Case {
        Matrix matrix;
        int row;
        const char *message;
    };
    const Case cases[] = {
        {Matrix::GoalObjective, 0, "Goals-Objectives matrix has problem."},
        {Matrix::StrategyObjective, 9, "Strategies-Objectives matrix has problem."},
        {Matrix::StrategyCondition, 4, "Strategies-OrganizationConditions matrix has problem."},
        {Matrix::StrategyContractTerm, 2, "Strategies-ContractTerm matrix has problem."},
        {Matrix::MeasureObjective, 50, "PerformanceMeasure-Objective matrix has problem."},
        {Matrix::MeasureSpecific, 17, "PerformanceMeasure-SpecificPerformanceMeasure matrix has problem."},
    };
    for (const Case &c : cases) {
        // "blank added" makes the row one byte too long. Chopping two bytes removes the last cell
        // and the blank before it.
        for (const char *fault : {"blank added", "last cell missing"}) {
            SCOPED_TRACE(std::string(matrixKey(c.matrix)) + ", " + fault);
            QList<QByteArray> lines = linesOf(kb.matricesText());
            const int line = firstRowLine(c.matrix) + c.row;
            QByteArray &row = lines[line - 1];
            if (fault[0] == 'b')
                row += ' ';
            else
                row.chop(2);
            fillBase();

            EXPECT_FALSE(load(joinLines(lines)));
            EXPECT_EQ(desktop.notices, QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(problem.matrix, c.matrix);
            EXPECT_EQ(problem.line, line);
            // The reported length counts the line feed, so it is the edited row plus one. The
            // expected length is two bytes per cell, each cell followed by a blank or by the line
            // feed: nine contract-term cells give 18.
            EXPECT_EQ(problem.length, row.size() + 1);
            EXPECT_EQ(problem.expected, 2 * columnCount(c.matrix));

            // Matrices before the faulty one, and rows of the faulty matrix before the faulty row,
            // must hold the file's cells. Everything else must still hold the 1s from fillBase.
            for (Matrix m : kAllMatrices) {
                const bool before = static_cast<int>(m) < static_cast<int>(c.matrix);
                for (int r = 0; r < rowCount(m); ++r) {
                    const bool loaded = before || (m == c.matrix && r < c.row);
                    for (int col = 0; col < columnCount(m); ++col) {
                        const unsigned char expected = loaded ? kb.cells[m].cell(r, col) : 1;
                        ASSERT_EQ(model.baseMatrices()[m].cell(r, col), expected)
                            << matrixKey(m) << ' ' << r << ' ' << col;
                    }
                }
            }
        }
    }
}

TEST_F(MatrixFileTest, OnlyAnUpperCaseXAtACellPositionIsALink)
{
    QList<QByteArray> lines = linesOf(kb.matricesText());
    // The first StrategyContractTerm row: nine cells at positions 0 to 16.
    const int line = firstRowLine(Matrix::StrategyContractTerm);
    // Only the even byte positions 0, 2, ..., 16 are read. Here they hold X X X X - X X X X, so
    // only cell 4 is unlinked, whatever stands between the cells.
    lines[line - 1] = "XxX1X0X -XXXX\tX,X";
    ASSERT_EQ(lines[line - 1].size(), 17);
    ASSERT_TRUE(load(joinLines(lines)));
    const RelationMatrix &terms = model.baseMatrices()[Matrix::StrategyContractTerm];
    // Cells: X X X X - X X X X; the separators (x 1 0 blank X tab ,) are never read.
    const bool expected[kContractTermCount] = {true, true, true, true, false, true, true, true, true};
    for (int c = 0; c < kContractTermCount; ++c)
        EXPECT_EQ(terms.linked(0, c), expected[c]) << c;

    // At position 0 a lower-case x is not a link, and neither are '1', '0' or a blank. Only the X
    // from cell 5 onward count.
    lines[line - 1] = "x 1 0   - X X X X";
    ASSERT_TRUE(load(joinLines(lines)));
    for (int c = 0; c < kContractTermCount; ++c)
        EXPECT_EQ(terms.linked(0, c), c >= 5) << c;
}

TEST_F(MatrixFileTest, LastRowNeedsItsLineFeedButTheLastLineMayBeAbsent)
{
    QList<QByteArray> lines = linesOf(kb.matricesText());
    ASSERT_EQ(lines.size(), 162);

    lines.removeLast();  // no line 162
    EXPECT_TRUE(load(joinLines(lines)));
    EXPECT_EQ(model.baseMatrices(), kb.cells);

    QByteArray noFinalLineFeed = joinLines(lines);
    noFinalLineFeed.chop(1);
    // Without its final line feed, the last row of the last matrix counts as the wrong length.
    EXPECT_FALSE(load(noFinalLineFeed));
    EXPECT_EQ(desktop.notices,
              QStringList{QStringLiteral("PerformanceMeasure-SpecificPerformanceMeasure matrix has problem.")});
    EXPECT_EQ(problem.length, 471);

    // Nothing after line 162 is read.
    EXPECT_TRUE(load(kb.matricesText() + "garbage\nX X X\n" + QByteArray(5000, '#')));
    EXPECT_TRUE(desktop.notices.isEmpty());
}

TEST_F(MatrixFileTest, FileCutShortFailsAtTheMatrixOfTheFirstMissingRow)
{
    struct Case {
        int linesKept;
        Matrix matrix;
    };
    // Each case keeps a number of leading lines, and the failure must name the matrix owning the
    // first row that is gone. With 14 lines every goal row is present, so the loss lands on
    // StrategyObjective. A row that is missing is reported with length 0 and the `missing` flag.
    const Case cases[] = {
        {0, Matrix::GoalObjective},      {2, Matrix::GoalObjective},
        {14, Matrix::StrategyObjective},  // every goal row there, the file ends in the ignored lines
        {16, Matrix::StrategyObjective}, {100, Matrix::MeasureObjective},
        {160, Matrix::MeasureSpecific},
    };
    const QList<QByteArray> all = linesOf(kb.matricesText());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linesKept);
        EXPECT_FALSE(load(joinLines(all.mid(0, c.linesKept))));
        EXPECT_EQ(desktop.notices, QStringList{matrixProblemMessage(c.matrix)});
        EXPECT_TRUE(problem.missing);
        EXPECT_EQ(problem.length, 0);
    }
}

TEST_F(MatrixFileTest, IgnoredLineLongerThanTheBufferShiftsTheRowsAfterIt)
{
    QList<QByteArray> lines = linesOf(kb.matricesText());
    // The 700-character ignored line throws the rows after it out of place, so StrategyObjective
    // fails. The 598-character one loads.
    lines[14] = QByteArray(700, '=');  // line 15, an ignored line before StrategyObjective
    EXPECT_FALSE(load(joinLines(lines)));
    EXPECT_EQ(desktop.notices, QStringList{matrixProblemMessage(Matrix::StrategyObjective)});

    lines[14] = QByteArray(598, '=');  // still fits
    EXPECT_TRUE(load(joinLines(lines)));
}

TEST_F(MatrixFileTest, UnopenableFileShowsTheMessageAndChangesNoCell)
{
    fillBase();
    const MatrixSet before = model.baseMatrices();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A missing file, a directory and, where the system has one, a named pipe with no writer. The
    // test checks that each gives the not-found message and leaves every base cell as it was.
    QStringList unopenable = {dir.filePath(QStringLiteral("absent.txt")), dir.filePath(QStringLiteral("folder"))};
    if (const QString pipe = dir.filePath(QStringLiteral("pipe")); makeNamedPipe(pipe))
        unopenable << pipe;
    for (const QString &p : unopenable) {
        SCOPED_TRACE(p.toStdString());
        desktop.notices.clear();
        EXPECT_FALSE(LoadMatrices(model, desktop, p));
        EXPECT_EQ(desktop.notices, QStringList{QString::fromLatin1(Messages::kMatricesNotFound)});
        EXPECT_EQ(model.baseMatrices(), before);
    }
}

#pragma once

#include "desktop.h"
#include "model/knowledgebase.h"
#include "model/screeningmodel.h"

#include <QByteArray>
#include <QString>

// Characters of the line buffer the matrix file is read into.
inline constexpr int kMatrixLineBuffer = 600;

inline constexpr char kMatrixFileName[] = "matrices.txt";

// The cell that marks a link in a row line.
inline constexpr char kLinkMark = 'X';

// Ignored lines before the first matrix, between two matrices and after the
// last one.
inline constexpr int kMatrixFileLeadingLines = 2;
inline constexpr int kMatrixFileSeparatorLines = 3;
inline constexpr int kMatrixFileTrailingLines = 1;

// Length of a row line of the matrix, line feed included: a cell and a
// separator per column.
constexpr int rowLineLength(Matrix m)
{
    return 2 * columnCount(m);
}

// The first row line of a matrix file that failed its length check.
struct MatrixFileProblem {
    Matrix matrix = Matrix::GoalObjective;
    int line = 0;    // counted from 1
    int length = 0;  // characters read, line feed included; 0 for a missing line
    int expected = 0;
    bool missing = false;  // the file ended before this line
};

// The program's message for a malformed row of the matrix.
QString matrixProblemMessage(Matrix m);

// Where and how the row failed, for the people who maintain the file:
// "line 57: 47 characters where 46 were expected (counting the line feed)".
QString describeMatrixFileProblem(const MatrixFileProblem &problem);

// The matrix file: the six matrices in canonical order, one line per row with
// one cell per column (the link mark or another character) and a separator
// after each, between ignored lines that carry titles for people.

// Reads the six base matrices from the matrix file. On a row of the wrong
// length it shows that matrix's message, keeps the rows read before it and
// returns false (and describes the row in *problem when given). When the file
// cannot be opened or read it shows the program's message, changes no cell
// and returns false.
bool LoadMatrices(ScreeningModel &model, Desktop &desktop, const QString &path = QString::fromLatin1(kMatrixFileName),
                  MatrixFileProblem *problem = nullptr);

// The matrix file in the layout of the bundled one: the matrices as rows of
// "X" and "-" cells separated by blanks, each under a title line and column
// rulers. Lines end with LF.
QByteArray MatrixFileText(const MatrixSet &matrices);

/*
 * Builds the text of the two knowledge-base files from the model. ParameterFileText writes each
 * catalogue as a header line (its capacity and a fixed title) followed by one bare name per line,
 * with a free line between sections. MatrixFileText writes each matrix under a title line and
 * column rulers, then one row line of cells per matrix row, and closes with a last line. The title
 * and ruler lines come out in the numbers of ignored lines that the matrix reader skips.
 */
#include "formats/knowledgebasetext.h"

#include "formats/matrixfile.h"

#include <array>

namespace {

// Section titles after the count; the ranges are the program's caption
// groups, which are the same for every knowledge base.
constexpr std::array<const char *, kCatalogueCount> kSectionTitles = {
    "Goals",
    "Objectives (0-8 system performance, 9-13 financial, 14-22 analysis)",
    "Strategies (0-2 comprehensive asset management, 3-7 critical functions at regional scale, 8-9 specific assets)",
    "OrgConditions (0-7 contract administration and purchasing, 8-12 personnel, 13-15 equipment, 16 work location, "
    "17-20 time constraints, 21-25 contractor market)",
    "PerfMeasures (0-7 preservation, 8-16 mobility, 17-25 operations and maintenance, 26-27 safety, 28-32 economic, "
    "33-41 environmental, 42 social, 43-44 security, 45-50 delivery)",
    "ContractTerms (0-2 specification, 3-6 pricing, 7-8 award)",
    "SpecificMeasures",
};

// The parameter reader reads the line between two sections and ignores it, so only its place
// matters, not its text.
constexpr char kFreeLine[] = "-- one free line; the next line starts with the number of names that follow --";

constexpr char kFirstTitlePrefix[] = "Quendrel knowledge base. ";
constexpr char kTitleEnd[] = " (X = linked, - = not linked; rows and columns in the order of paras.txt)";
constexpr char kLastLine[] = "-- end of the six matrices --";
// The reader counts any cell other than kLinkMark as unlinked, so this character only has to
// differ from it.
constexpr char kNoLink = '-';
constexpr int kRulerStep = 10;

// The units digit of every column above its cell.
QByteArray unitsRuler(int columns)
{
    QByteArray line;
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            line += ' ';
        // Column c's digit lands at offset 2 * c, the same place as its cell in a row line; 12
        // columns give "0 1 2 3 4 5 6 7 8 9 0 1".
        line += static_cast<char>('0' + c % kRulerStep);
    }
    return line;
}

// The full column number above every tenth cell.
QByteArray tensRuler(int columns)
{
    QByteArray line;
    for (int c = 0; c < columns; c += kRulerStep) {
        // Padding to 2 * c puts each number's first digit above cell c: for 23 columns, "0" at 0,
        // "10" at 20 and "20" at 40.
        line = line.leftJustified(2 * c, ' ');
        line += QByteArray::number(c);
    }
    return line;
}

}  // namespace

QByteArray ParameterFileText(const ScreeningModel &model)
{
    QByteArray text;
    for (Catalogue c : kAllCatalogues) {
        if (c != kAllCatalogues.front())
            text += QByteArray(kFreeLine) + '\n';
        // The header's count is the capacity, so every slot of the catalogue is written and read
        // back in place.
        text += QByteArray::number(capacity(c)) + ' ' + kSectionTitles[static_cast<size_t>(c)] + '\n';
        for (int i = 0; i < capacity(c); ++i)
            text += model.bareName(c, i).toLatin1() + '\n';
    }
    return text;
}

QByteArray MatrixFileText(const MatrixSet &matrices)
{
    QByteArray text;
    for (Matrix m : kAllMatrices) {
        const MatrixShape s = shape(m);
        const QByteArray title = QByteArray(matrixKey(m)) + ": rows = " + QByteArray::number(rowCount(m)) + ' ' +
                                 itemsWord(s.rows) + ", columns = " + QByteArray::number(columnCount(m)) + ' ' +
                                 itemsWord(s.columns) + kTitleEnd;
        // The first matrix gets two lines before its rows (title and units ruler) and every later
        // one gets three. The single closing line brings the ignored lines to 2, 3 and 1, the
        // reader's kMatrixFileLeadingLines, kMatrixFileSeparatorLines and
        // kMatrixFileTrailingLines.
        if (m == kAllMatrices.front()) {
            text += kFirstTitlePrefix + title + '\n';
        } else {
            text += title + '\n';
            text += tensRuler(columnCount(m)) + '\n';
        }
        text += unitsRuler(columnCount(m)) + '\n';
        const RelationMatrix &matrix = matrices[m];
        for (int r = 0; r < matrix.rows(); ++r) {
            // Cells sit at even offsets with blanks between them. With the line feed added below,
            // the line is exactly rowLineLength long: 5 columns give 9 characters plus LF, 10.
            QByteArray row(rowLineLength(m) - 1, ' ');
            for (int c = 0; c < matrix.columns(); ++c)
                row[2 * c] = matrix.linked(r, c) ? kLinkMark : kNoLink;
            text += row + '\n';
        }
    }
    return text + kLastLine + '\n';
}

#pragma once

#include "model/knowledgebase.h"
#include "model/screeningmodel.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Something to fix in one of the knowledge base's CSV files, at a cell named
// as a spreadsheet names it.
struct SheetProblem {
    QString file;    // the file's name, e.g. "StrategyCondition.csv"
    int row = 0;     // counted from 1; 0 when the problem is the whole file's
    int column = 0;  // counted from 0: column 0 is "A"
    QString text;

    // "DIR/StrategyCondition.csv:4:C", or "DIR/file" for the whole file.
    QString where(const QString &directory) const;
    // The place, a colon and the text.
    QString describe(const QString &directory) const;
};

// The knowledge base as files that any spreadsheet program opens:
// catalogues.csv with the columns catalogue, index and name, one row per item
// of the seven catalogues in their order; and one file per matrix, named
// after it, whose first row holds the column items' names after an empty
// corner cell and whose later rows each hold a row item's name and then one
// cell per column item, "X" for a link and empty for none.
class KnowledgeBaseCsv
{
public:
    static constexpr char kCataloguesFile[] = "catalogues.csv";

    static QString matrixFileName(Matrix m);
    // catalogues.csv, then the six matrix files in canonical order.
    static QStringList fileNames();

    // The files of the model's names (without their line end) and base
    // matrices, in the order of fileNames().
    static std::vector<std::pair<QString, QByteArray>> exportFiles(const ScreeningModel &model);

    struct Import {
        // Names with their line feed, and the base matrices.
        ScreeningModel model;
        // What makes the files unusable; the model is only meaningful when
        // there is none.
        std::vector<SheetProblem> problems;
    };

    // Reads the files of fileNames(), each of which must be in `files`.
    // Besides what a spreadsheet program writes back (a byte-order mark or
    // none, any line end, trailing empty rows and columns), a link may be
    // marked "X", "x" or "1" and no link "", "-" or "0".
    static Import importFiles(const QHash<QString, QByteArray> &files);

    // Where the files hold a part of the knowledge base, with a text about
    // it: the name of an item of a catalogue (its cell in catalogues.csv);
    // a row of a matrix (the cell with the row item's name) and a column
    // (the cell with the column item's name).
    static SheetProblem atName(Catalogue c, int index, const QString &text);
    static SheetProblem atMatrixRow(Matrix m, int row, const QString &text);
    static SheetProblem atMatrixColumn(Matrix m, int column, const QString &text);
    // Puts the problems in the order of fileNames(), and in a file by row,
    // then column; those at one cell keep their order.
    static void sortByPlace(std::vector<SheetProblem> &problems);
};

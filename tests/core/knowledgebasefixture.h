#pragma once

#include "model/knowledgebase.h"
#include "model/relationmatrix.h"
#include "model/screeningmodel.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <random>
#include <vector>

// A small knowledge base made in a test: names (without their line feed) and
// cells, written out in the file formats or put straight into a model.
// Default names are "<Catalogue> NNN", so they sort in index order and none
// is a prefix of another.
class KnowledgeBaseFixture
{
public:
    KnowledgeBaseFixture();

    static QString defaultName(Catalogue c, int index);
    // Every third column linked, shifted by row, so that every list has
    // items and every strategy is reached: a full-size knowledge base.
    static KnowledgeBaseFixture everyThirdColumnLinked();
    // Every cell linked: the densest knowledge base, where each list is as
    // long as it can be.
    static KnowledgeBaseFixture everyCellLinked();
    // Links at random, each matrix at a density of its own drawn between
    // `leastDensity` and `leastDensity + spread`: the density, then every
    // cell row by row, from `random`.
    static KnowledgeBaseFixture randomLinks(std::mt19937 &random, double leastDensity, double spread);
    // The folder `bundled` when it holds a knowledge base, else `fallback`
    // (made when missing) with everyThirdColumnLinked() written into it.
    static QString bundledOrFullSize(const QString &bundled, const QString &fallback);

    QString &name(Catalogue c, int index) { return names[static_cast<size_t>(c)][static_cast<size_t>(index)]; }
    void link(Matrix m, int row, int column) { cells[m].setCell(row, column, 1); }

    // The parameter file with every count at its capacity.
    QByteArray parasText(bool crlf = false) const;
    // The matrix file: "X" for a link, "-" otherwise, blanks between cells.
    QByteArray matricesText(bool crlf = false) const;

    // Writes paras.txt and matrices.txt into the directory.
    void writeTo(const QString &directory) const;
    // Sets the names (each with its line feed) and both copies of the
    // matrices, as a successful start-up would.
    void loadInto(ScreeningModel &model) const;

    std::array<std::vector<QString>, kCatalogueCount> names;
    MatrixSet cells;
};

// Writes bytes to a file, failing the current test when that is impossible.
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Makes a named pipe (with no writer) at path; false where the system has none.
bool makeNamedPipe(const QString &path);

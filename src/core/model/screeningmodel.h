#pragma once

#include "model/knowledgebase.h"
#include "model/relationmatrix.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

using CatalogueNames = std::vector<QString>;

// Smallest index below count whose name equals the given one exactly (case
// and line feed included), or -1.
int FindItemIndex(QString name, const CatalogueNames &catalogue, int count);

// The form's name-based membership: a list holds an item for a catalogue
// name when one of its items begins with the name, letter case ignored (the
// list's FindString(0, name) finds it). Every name that ends with the line
// feed of its line finds exactly the items of the same name, letter case
// ignored; a name without one also finds the longer names it begins. Two
// names the lists cannot tell apart are those where one finds the other.
inline bool NameFindsItem(const QString &name, const QString &item)
{
    return item.startsWith(name, Qt::CaseInsensitive);
}

// A name as a person reads it: without the line feed that ended its line in
// the parameter file.
QString WithoutLineEnd(const QString &name);

// The knowledge base and the user's screening state: the names of the seven
// catalogues, the six relation matrices as loaded (m_base) and as pruned by
// the user (m_work), and whether deletions are unsaved.
class ScreeningModel
{
public:
    ScreeningModel();

    const CatalogueNames &names(Catalogue c) const { return m_names[static_cast<std::size_t>(c)]; }
    const QString &name(Catalogue c, int index) const { return names(c)[static_cast<std::size_t>(index)]; }
    void setName(Catalogue c, int index, const QString &name)
    {
        m_names[static_cast<std::size_t>(c)][static_cast<std::size_t>(index)] = name;
    }
    QString bareName(Catalogue c, int index) const { return WithoutLineEnd(name(c, index)); }

    // FindItemIndex over the whole catalogue.
    int indexOf(Catalogue c, const QString &name) const { return FindItemIndex(name, names(c), capacity(c)); }

    // The links as the knowledge base's matrix file gave them; only a loader
    // replaces them.
    const MatrixSet &baseMatrices() const { return m_base; }
    void setBaseMatrices(const MatrixSet &matrices) { m_base = matrices; }

    // The links as the user's screening has pruned them.
    const MatrixSet &workingMatrices() const { return m_work; }
    void setWorkingMatrices(const MatrixSet &matrices) { m_work = matrices; }
    void clearWorkingRow(Matrix m, int row) { m_work[m].clearRow(row); }
    void clearWorkingColumn(Matrix m, int column) { m_work[m].clearColumn(column); }
    void RestoreWorkingMatrices();
    // Copies one base matrix over its working copy.
    void RestoreWorkingMatrix(Matrix m);

    // The six working matrices as one block of kMatrixSetBytes bytes, in
    // canonical order: a project file's content.
    QByteArray workingBlock() const;
    // Replaces the six working matrices; the block must be kMatrixSetBytes long.
    void setWorkingBlock(const QByteArray &block);

    // Whether the screening holds deletions that no project file has. The
    // screening form is the one that sets and clears it; the others ask the
    // form.
    bool isModified() const { return m_bModified; }
    void setModified(bool modified) { m_bModified = modified; }

private:
    std::array<CatalogueNames, kCatalogueCount> m_names;
    MatrixSet m_base;
    MatrixSet m_work;
    bool m_bModified = false;
};

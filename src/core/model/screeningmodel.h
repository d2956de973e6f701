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

    void RestoreWorkingMatrices();
    // Copies one base matrix over its working copy.
    void RestoreWorkingMatrix(Matrix m);

    // The six working matrices as one block of kMatrixSetBytes bytes, in
    // canonical order.
    QByteArray workingMatrices() const;
    // Replaces the six working matrices; the block must be kMatrixSetBytes long.
    void setWorkingMatrices(const QByteArray &block);

    MatrixSet m_base;
    MatrixSet m_work;
    bool m_bModified = false;

private:
    std::array<CatalogueNames, kCatalogueCount> m_names;
};

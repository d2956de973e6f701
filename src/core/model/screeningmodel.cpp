/*
 * Implements exact name lookup, the sizing of the name lists, and the copying of the working
 * matrices to and from the flat project-file block laid out by matrixOffset.
 */
#include "model/screeningmodel.h"

#include <algorithm>
#include <cstring>

int FindItemIndex(QString name, const CatalogueNames &catalogue, int count)
{
    // Clamping to the list's size keeps a large count from reading past it; a count of 0 or less
    // finds nothing.
    const int limit = std::min(count, static_cast<int>(catalogue.size()));
    for (int i = 0; i < limit; ++i) {
        if (catalogue[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

ScreeningModel::ScreeningModel()
{
    for (Catalogue c : kAllCatalogues)
        m_names[static_cast<size_t>(c)].resize(static_cast<size_t>(capacity(c)));
}

QString WithoutLineEnd(const QString &name)
{
    return name.endsWith(QLatin1Char('\n')) ? name.chopped(1) : name;
}

void ScreeningModel::RestoreWorkingMatrices()
{
    for (Matrix m : kAllMatrices)
        RestoreWorkingMatrix(m);
}

void ScreeningModel::RestoreWorkingMatrix(Matrix m)
{
    m_work[m] = m_base[m];
}

QByteArray ScreeningModel::workingBlock() const
{
    // Left uninitialized because the matrices' offsets are contiguous and together cover all 14065
    // bytes.
    QByteArray block(kMatrixSetBytes, Qt::Uninitialized);
    for (Matrix m : kAllMatrices)
        std::memcpy(block.data() + matrixOffset(m), m_work[m].data(), static_cast<size_t>(cellCount(m)));
    return block;
}

void ScreeningModel::setWorkingBlock(const QByteArray &block)
{
    Q_ASSERT(block.size() == kMatrixSetBytes);
    // With Q_ASSERT compiled out, a wrong-sized block leaves the working matrices unchanged.
    if (block.size() != kMatrixSetBytes)
        return;
    for (Matrix m : kAllMatrices)
        std::memcpy(m_work[m].data(), block.constData() + matrixOffset(m), static_cast<size_t>(cellCount(m)));
}

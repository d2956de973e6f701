#include "model/relationmatrix.h"

#include <algorithm>

RelationMatrix::RelationMatrix(Matrix kind) : m_kind(kind), m_cells(static_cast<size_t>(cellCount(kind)), 0)
{
}

void RelationMatrix::clearRow(int row)
{
    auto first = m_cells.begin() + index(row, 0);
    std::fill(first, first + columns(), 0);
}

void RelationMatrix::clearColumn(int column)
{
    for (int row = 0; row < rows(); ++row)
        setCell(row, column, 0);
}

bool RelationMatrix::rowHasLink(int row) const
{
    auto first = m_cells.begin() + index(row, 0);
    return std::any_of(first, first + columns(), [](unsigned char cell) { return cell != 0; });
}

bool RelationMatrix::columnHasLink(int column) const
{
    for (int row = 0; row < rows(); ++row) {
        if (linked(row, column))
            return true;
    }
    return false;
}

MatrixSet::MatrixSet()
{
    m_matrices.reserve(kMatrixCount);
    for (Matrix m : kAllMatrices)
        m_matrices.emplace_back(m);
}

/*
 * Implements the queries of RelationMatrix over its row-major byte vector and builds a MatrixSet.
 * Row operations work on the contiguous slice starting at index(row, 0), and column operations
 * step through every row. All of them treat any non-zero byte as a link.
 */
#include "model/relationmatrix.h"

#include <algorithm>

// All cells start at 0, one byte per cell: StrategyObjective gets 10 × 23 = 230.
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

std::vector<int> RelationMatrix::linkedColumns(int row) const
{
    std::vector<int> linked;
    for (int column = 0; column < columns(); ++column) {
        if (this->linked(row, column))
            linked.push_back(column);
    }
    return linked;
}

std::vector<int> RelationMatrix::linkedRows(int column) const
{
    std::vector<int> linked;
    for (int row = 0; row < rows(); ++row) {
        if (this->linked(row, column))
            linked.push_back(row);
    }
    return linked;
}

bool RelationMatrix::linksAnyOf(int row, const std::vector<int> &columns) const
{
    return std::any_of(columns.begin(), columns.end(), [&](int column) { return linked(row, column); });
}

bool RelationMatrix::anyOfLinks(const std::vector<int> &rows, int column) const
{
    return std::any_of(rows.begin(), rows.end(), [&](int row) { return linked(row, column); });
}

int RelationMatrix::linkCount() const
{
    // Counts non-zero cells as the total minus the zeros, so a byte of 2 counts as one link.
    return static_cast<int>(size() - std::count(m_cells.begin(), m_cells.end(), 0));
}

MatrixSet::MatrixSet()
{
    m_matrices.reserve(kMatrixCount);
    // Built in kAllMatrices order so that operator[], which indexes by enum value, finds the
    // matrix of that kind.
    for (Matrix m : kAllMatrices)
        m_matrices.emplace_back(m);
}

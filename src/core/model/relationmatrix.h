#pragma once

#include "model/knowledgebase.h"

#include <vector>

// Yes/no links between the items of two catalogues: one byte per cell, row by
// row. Any non-zero byte counts as a link; the program itself stores only 0
// and 1, but a project file may bring other values.
class RelationMatrix
{
public:
    explicit RelationMatrix(Matrix kind);

    int rows() const { return rowCount(m_kind); }
    int columns() const { return columnCount(m_kind); }
    int size() const { return cellCount(m_kind); }

    unsigned char cell(int row, int column) const { return m_cells[index(row, column)]; }
    bool linked(int row, int column) const { return cell(row, column) != 0; }
    void setCell(int row, int column, unsigned char value) { m_cells[index(row, column)] = value; }

    void clearRow(int row);
    void clearColumn(int column);
    bool rowHasLink(int row) const;
    bool columnHasLink(int column) const;
    // The columns that a row links, and the rows that link a column,
    // ascending.
    std::vector<int> linkedColumns(int row) const;
    std::vector<int> linkedRows(int column) const;
    // Whether the row links one of the columns, and whether one of the rows
    // links the column.
    bool linksAnyOf(int row, const std::vector<int> &columns) const;
    bool anyOfLinks(const std::vector<int> &rows, int column) const;
    int linkCount() const;

    const unsigned char *data() const { return m_cells.data(); }
    unsigned char *data() { return m_cells.data(); }

    bool operator==(const RelationMatrix &other) const { return m_kind == other.m_kind && m_cells == other.m_cells; }
    bool operator!=(const RelationMatrix &other) const { return !(*this == other); }

private:
    int index(int row, int column) const { return row * columns() + column; }

    Matrix m_kind;
    std::vector<unsigned char> m_cells;
};

// The six matrices of one copy (base or working), in canonical order.
class MatrixSet
{
public:
    MatrixSet();

    RelationMatrix &operator[](Matrix m) { return m_matrices[static_cast<std::size_t>(m)]; }
    const RelationMatrix &operator[](Matrix m) const { return m_matrices[static_cast<std::size_t>(m)]; }

    bool operator==(const MatrixSet &other) const { return m_matrices == other.m_matrices; }
    bool operator!=(const MatrixSet &other) const { return !(*this == other); }

private:
    std::vector<RelationMatrix> m_matrices;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where a CSV text could not be read, as a spreadsheet shows it: the row
// counted from 1 and the column counted from 0 (column 0 is "A").
struct CsvSyntaxError {
    int row = 0;
    int column = 0;
    QString text;
};

// A sheet of comma-separated values as spreadsheet programs read and write
// them: UTF-8 with or without a byte-order mark, rows ending in LF, CR LF or
// CR, fields quoted with double quotes where they hold a comma, a quote or a
// line break. A row is what a spreadsheet shows as one row, so a quoted field
// that spans lines still belongs to the row where it starts.
class CsvTable
{
public:
    // The rows of the text, or nothing (with *error filled) when the text is
    // not UTF-8, leaves a quoted field open or has text after a closing quote.
    static std::optional<CsvTable> parse(const QByteArray &bytes, CsvSyntaxError *error);

    // The text of the rows: a byte-order mark, then each row with CR LF, a
    // field quoted only where a spreadsheet needs it.
    static QByteArray write(const QList<QStringList> &rows);

    // The spreadsheet name of a column counted from 0: A, B, ..., Z, AA, AB.
    static QString columnName(int column);

    // Rows up to the last that holds a non-empty field: trailing empty rows
    // do not count.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The field at (row, column), both counted from 0; empty beyond the end
    // of the row.
    QString field(int row, int column) const;
    // Fields in the row, trailing empty fields included.
    int fieldCount(int row) const { return static_cast<int>(m_rows.at(row).size()); }

private:
    QList<QStringList> m_rows;
};

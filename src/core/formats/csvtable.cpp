/*
 * Reads and writes comma-separated text. parse walks the bytes one field at a time and collects
 * each field's raw bytes. It decodes them as UTF-8 only when the field ends, so the bytes of one
 * character are always decoded together. A failure is reported at the row being built and the
 * field being read in it. write quotes a field only where needsQuotes asks for it, and columnName
 * turns a column number into the letters a spreadsheet shows for it.
 */
#include "formats/csvtable.h"

#include <QStringDecoder>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// The base of the column letters in columnName.
constexpr int kLetters = 26;

const char kNotUtf8[] = "the text is not UTF-8: save the sheet as \"CSV UTF-8\" (comma-separated, Unicode)";
const char kQuoteNotClosed[] = "the quoted field that starts here has no closing quote";
const char kTextAfterQuote[] =
    "text after the closing quote of a quoted field (write a quote inside a quoted field as two)";

// A field with white space at either end is quoted too, which keeps the blanks inside the quotes.
// An empty field is written bare, and parse reads nothing between two commas as an empty field.
bool needsQuotes(const QString &field)
{
    if (field.isEmpty())
        return false;
    if (field.front().isSpace() || field.back().isSpace())
        return true;
    for (QChar ch : field) {
        if (ch == QLatin1Char(',') || ch == QLatin1Char('"') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            return true;
    }
    return false;
}

// Decodes a whole field at once. hasError is set when any byte sequence is not valid UTF-8, and
// then the field is refused rather than kept with replacement characters.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

}  // namespace

std::optional<CsvTable> CsvTable::parse(const QByteArray &bytes, CsvSyntaxError *error)
{
    CsvTable table;
    const int size = static_cast<int>(bytes.size());
    // Skips a leading byte-order mark. sizeof counts the literal's terminating zero, hence the
    // minus one.
    int pos = bytes.startsWith(kByteOrderMark) ? static_cast<int>(sizeof kByteOrderMark) - 1 : 0;

    QStringList row;
    QByteArray field;
    // The row is the number of rows already finished plus one. The column is the number of fields
    // already ended in the current row. For example, an open quote in the third field of the
    // second row gives row 2, column 2 (C).
    auto fail = [&](const char *text) {
        if (error)
            *error = {static_cast<int>(table.m_rows.size()) + 1, static_cast<int>(row.size()), QString::fromUtf8(text)};
        return std::nullopt;
    };
    // The field buffer is cleared only after a successful decode, ready for the next field.
    auto endField = [&]() -> bool {
        const std::optional<QString> text = decodeUtf8(field);
        if (!text)
            return false;
        row << *text;
        field.clear();
        return true;
    };

    while (pos < size) {
        // One field per pass, then the comma or line end after it.
        if (bytes.at(pos) == '"') {
            ++pos;
            for (;;) {
                // Line breaks inside quotes belong to the field, so a quote that is never closed
                // runs to the end of the text.
                if (pos >= size)
                    return fail(kQuoteNotClosed);
                if (bytes.at(pos) == '"') {
                    // Two quotes inside a quoted field stand for one: the quoted bytes a""b give
                    // the field a"b.
                    if (pos + 1 < size && bytes.at(pos + 1) == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field += bytes.at(pos++);
            }
            // Only a comma, a line end or the end of the text may follow a closing quote. A blank
            // before the comma is refused as well.
            if (pos < size && bytes.at(pos) != ',' && bytes.at(pos) != '\n' && bytes.at(pos) != '\r')
                return fail(kTextAfterQuote);
        } else {
            // A quote inside an unquoted field is an ordinary character, as
            // spreadsheet programs take it.
            while (pos < size && bytes.at(pos) != ',' && bytes.at(pos) != '\n' && bytes.at(pos) != '\r')
                field += bytes.at(pos++);
        }
        if (!endField())
            return fail(kNotUtf8);
        // If the text ends without a line end, the row just finished is added after the loop.
        if (pos >= size)
            break;
        if (bytes.at(pos) == ',') {
            ++pos;
            if (pos == size && !endField())  // a comma that ends the text ends an empty field
                return fail(kNotUtf8);
            continue;
        }
        // CR followed by LF is a single line end, so no empty row appears between them. A lone CR
        // or a lone LF also ends the row.
        pos += bytes.at(pos) == '\r' && pos + 1 < size && bytes.at(pos + 1) == '\n' ? 2 : 1;
        table.m_rows << row;
        row.clear();
    }
    // Keeps the last row when the text does not end with a line end.
    if (!row.isEmpty())
        table.m_rows << row;

    auto isEmptyRow = [](const QStringList &fields) {
        for (const QString &f : fields) {
            if (!f.isEmpty())
                return false;
        }
        return true;
    };
    // An empty line reads as a row with one empty field. Such rows at the end are dropped, and so
    // are trailing rows of empty fields only. Empty rows between other rows stay.
    while (!table.m_rows.isEmpty() && isEmptyRow(table.m_rows.back()))
        table.m_rows.removeLast();
    return table;
}

QByteArray CsvTable::write(const QList<QStringList> &rows)
{
    // Every row ends with CR LF, the last one included.
    QByteArray bytes(kByteOrderMark);
    for (const QStringList &row : rows) {
        bool first = true;
        for (const QString &field : row) {
            if (!first)
                bytes += ',';
            first = false;
            if (needsQuotes(field)) {
                QString quoted = field;
                // Quotes inside the field are doubled, the form parse reads back as one quote.
                quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
                bytes += '"' + quoted.toUtf8() + '"';
            } else {
                bytes += field.toUtf8();
            }
        }
        bytes += "\r\n";
    }
    return bytes;
}

QString CsvTable::columnName(int column)
{
    QString name;
    // n is the column counted from 1, and each step takes (n-1) % 26 as the next letter from the
    // right. For example, column 27 gives n = 28, then letter 27 % 26 = 1 (B), then n = 27 / 26 =
    // 1 gives A, so the name is AB.
    for (int n = column + 1; n > 0; n = (n - 1) / kLetters)
        name.prepend(QChar(u'A' + (n - 1) % kLetters));
    return name;
}

QString CsvTable::field(int row, int column) const
{
    const QStringList &fields = m_rows.at(row);
    // Rows may be shorter than others, and a column past a row's end reads as empty. The row
    // itself must be below rowCount().
    return column < fields.size() ? fields.at(column) : QString();
}

// Reading and writing comma-separated sheets the way spreadsheet programs do.

#include "formats/csvtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = QList<QStringList>;

// Flattens a parsed table into one string list per row, asking fieldCount for each row separately
// so rows of different lengths come out exactly as parsed.
Rows rowsOf(const CsvTable &table)
{
    Rows rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < table.fieldCount(r); ++c)
            fields << table.field(r, c);
        rows << fields;
    }
    return rows;
}

// Renders rows as bracketed, pipe-joined groups, e.g. {{"a","b"},{"c","d"}} becomes "[a|b] [c|d]",
// so a failing EXPECT_EQ prints both tables as readable text.
std::string shown(const Rows &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << QLatin1Char('[') + row.join(QStringLiteral("|")) + QLatin1Char(']');
    return lines.join(QLatin1Char(' ')).toStdString();
}

// One parse scenario: a label that becomes the test name, the raw bytes handed to the parser, and
// the rows a spreadsheet would show for them.
struct ParseCase {
    const char *name;
    QByteArray bytes;
    Rows rows;
};

// Lets gtest print a parameter by its label instead of dumping its bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class CsvParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CsvParse, GivesTheRowsASpreadsheetShows)
{
    CsvSyntaxError error;
    const std::optional<CsvTable> table = CsvTable::parse(GetParam().bytes, &error);
    // On a parse failure the assertion ends the test and prints the parser's own error text.
    ASSERT_TRUE(table) << error.text.toStdString();
    EXPECT_EQ(shown(rowsOf(*table)), shown(GetParam().rows));
}

// Compared as a QString, so the utf-8 cases check that the parser decodes the bytes rather than
// keeping them raw.
const QString kE = QString::fromUtf8("\u00e9");

// Rows at the end whose fields are all empty are dropped, so "a" followed by ",,", a blank line
// and a quoted "" gives one row, while a blank line between two rows stays as a row with one empty
// field; blanks around a field are kept, and a quote inside an unquoted field is taken literally.
INSTANTIATE_TEST_SUITE_P(
    Variants, CsvParse,
    ::testing::Values(ParseCase{"lf", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"cr", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"no final line end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"byte-order mark",
                                "\xEF\xBB\xBF"
                                "a,b\r\n",
                                {{"a", "b"}}},
                      ParseCase{"utf-8", "caf\xC3\xA9,x\n", {{QStringLiteral("caf") + kE, "x"}}},
                      ParseCase{"quoted comma and quote", "\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}},
                      ParseCase{"quoted line breaks",
                                "\"one\ntwo\",\"three\r\nfour\"\r\nnext\r\n",
                                {{"one\ntwo", "three\r\nfour"}, {"next"}}},
                      ParseCase{"quote inside an unquoted field", "5\" pipe,b\n", {{"5\" pipe", "b"}}},
                      ParseCase{"empty fields", ",,x,\n", {{"", "", "x", ""}}},
                      ParseCase{"comma at the very end", "a,", {{"a", ""}}},
                      ParseCase{"trailing empty rows", "a\r\n,,\r\n\r\n\"\"\r\n", {{"a"}}},
                      ParseCase{"empty row in between stays", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
                      ParseCase{"blanks kept", " a , b \n", {{" a ", " b "}}}, ParseCase{"nothing", "", {}},
                      ParseCase{"byte-order mark only", "\xEF\xBB\xBF", {}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) {
        // Test names may hold only letters, digits and underscores, so each other character of the
        // label becomes '_', e.g. "byte-order mark" gives "byte_order_mark".
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Expected error position, with row counted from 1 and column from 0, plus a phrase the message
// must contain.
struct SyntaxCase {
    QByteArray bytes;
    int row;
    int column;
    const char *says;
};

TEST(CsvParseErrors, NameTheRowAndColumnWhereTheFieldStarts)
{
    // In the third case the bad bytes sit on the third text line, after a quoted field spanning
    // two lines, yet the error names record row 2 and field index 2.
    const std::vector<SyntaxCase> cases = {
        {"a,b\nc,\"open\nstill open", 2, 1, "no closing quote"},
        {"a,\"b\"c\n", 1, 1, "text after the closing quote"},
        {"x\n\"a\nb\",y,caf\xE9\n", 2, 2, "not UTF-8"},  // Latin-1, as a plain "CSV" save writes it
        {"\xFF\xFE"
         "a",
         1, 0, "not UTF-8"},  // a UTF-16 mark
    };
    for (const SyntaxCase &c : cases) {
        // Labels any failure in this iteration with the input bytes.
        SCOPED_TRACE(c.bytes.toStdString());
        CsvSyntaxError error;
        EXPECT_FALSE(CsvTable::parse(c.bytes, &error));
        EXPECT_EQ(error.row, c.row);
        EXPECT_EQ(error.column, c.column);
        EXPECT_TRUE(error.text.contains(QLatin1String(c.says))) << error.text.toStdString();
    }
}

TEST(CsvWrite, QuotesOnlyWhereNeededAndReadsBackTheSameFields)
{
    const Rows rows = {
        {"", "plain", "a,b", "say \"hi\"", "one\ntwo", "cr\rhere"},
        {" leading", "trailing ", QStringLiteral("caf") + kE, "=1+1", "-", ""},
    };
    const QByteArray bytes = CsvTable::write(rows);
    // The written form starts with a byte-order mark and ends each row with CRLF; fields holding a
    // comma, a quote, a line break or a leading or trailing blank are quoted with inner quotes
    // doubled, while "=1+1", "-" and empty fields go out bare.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF"
                     ",plain,\"a,b\",\"say \"\"hi\"\"\",\"one\ntwo\",\"cr\rhere\"\r\n"
                     "\" leading\",\"trailing \",caf\xC3\xA9,=1+1,-,\r\n");
    // Parsing the written bytes without an error holder must give back the same rows.
    const std::optional<CsvTable> table = CsvTable::parse(bytes, nullptr);
    ASSERT_TRUE(table);
    EXPECT_EQ(shown(rowsOf(*table)), shown(rows));
}

TEST(CsvColumnName, CountsLikeASpreadsheet)
{
    // Names count from 0 in base 26 with no zero digit: 26 one-letter names and 676 two-letter
    // ones, so 701 is "ZZ" and 702 "AAA"; 236 is 26 + 210, and 210 = 8 × 26 + 2 gives "I" then
    // "C".
    const std::vector<std::pair<int, const char *>> cases = {
        {0, "A"},   {2, "C"},   {25, "Z"},   {26, "AA"},  {27, "AB"},
        {51, "AZ"}, {52, "BA"}, {236, "IC"}, {701, "ZZ"}, {702, "AAA"},
    };
    for (const auto &[column, name] : cases)
        EXPECT_EQ(CsvTable::columnName(column), QLatin1String(name)) << column;
}

}  // namespace

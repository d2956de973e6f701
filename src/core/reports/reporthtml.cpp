/*
 * Writes a ReportDocument as one self-contained UTF-8 HTML page: a fixed head with an embedded
 * style sheet, then every block in order inside main. runs turns styled text runs into escaped
 * HTML. HtmlWriter maps each block kind to elements, recursing for nested lists and splitting
 * tables into thead and tbody by headerRows. escaped prepares each piece of document text to stand
 * in element content or quoted attributes, and the style sheet's rules key on the new-page, grid,
 * facts, notice and highlighted classes the writer sets.
 */
#include "reports/reporthtml.h"

#include "projectinfo.h"

namespace {

// The print rules start each h2.new-page on a fresh sheet, repeat thead rows on every page a table
// spans, and keep the shaded backgrounds when printing.
const char kStyle[] = R"(body {
  font-family: "DejaVu Sans", "Segoe UI", Arial, Helvetica, sans-serif;
  color: #111;
  background: #fff;
  line-height: 1.45;
  max-width: 62em;
  margin: 2em auto;
  padding: 0 1.5em;
}
h1 { font-size: 2em; margin: 0 0 0.5em; }
h2 { font-size: 1.45em; margin: 2em 0 0.6em; border-bottom: 2px solid #333; padding-bottom: 0.15em; }
h3 { font-size: 1.1em; margin: 1.6em 0 0.4em; }
img.logo { display: block; max-width: 12em; height: auto; margin: 0 0 1em; }
p.notice { border: 2px solid #111; background: #fff4cc; padding: 0.5em 0.8em; }
.muted { color: #555; }
ul { margin: 0.3em 0 0.8em; padding-left: 1.6em; }
li { margin: 0.15em 0; }
table { border-collapse: collapse; margin: 0.6em 0 1.4em; }
caption { text-align: left; font-weight: bold; padding: 0 0 0.3em; }
th, td { border: 1px solid #777; padding: 0.3em 0.55em; text-align: left; vertical-align: top; }
thead th { background: #e8e8e8; }
table.facts th { background: #f2f2f2; }
table.grid td, table.grid thead th { text-align: center; min-width: 2.6em; }
table.grid td { font-size: 1.2em; line-height: 1.2; }
.highlighted { background: #dcebff; font-weight: bold; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 10pt; }
  h2.new-page { break-before: page; }
  h2, h3, caption { break-after: avoid; }
  tr, li { break-inside: avoid; }
  thead { display: table-header-group; }
  .highlighted, thead th, table.facts th, p.notice {
    -webkit-print-color-adjust: exact;
    print-color-adjust: exact;
  }
}
@page { margin: 2cm; }
)";

// Each run's text is escaped before any tag is added, so a name holding markup shows as text;
// Strong becomes strong, and Muted a span of class muted.
QString runs(const ReportText &text)
{
    QString html;
    for (const ReportRun &run : text) {
        const QString body = ReportHtml::escaped(run.text);
        switch (run.style) {
        case ReportRun::Style::Plain:
            html += body;
            break;
        case ReportRun::Style::Strong:
            html += QStringLiteral("<strong>") + body + QStringLiteral("</strong>");
            break;
        case ReportRun::Style::Muted:
            html += QStringLiteral("<span class=\"muted\">") + body + QStringLiteral("</span>");
            break;
        }
    }
    return html;
}

class HtmlWriter
{
public:
    void line(const QString &text) { m_html += text + QLatin1Char('\n'); }

    void block(const ReportBlock &block)
    {
        switch (block.kind) {
        case ReportBlock::Kind::Heading: {
            // One arg call with four strings fills %1 to %4 in a single pass, so a percent sign
            // inside the escaped heading text is never taken for a placeholder; %1 appears twice,
            // to open and close the same tag.
            const QString tag = QStringLiteral("h%1").arg(block.level);
            line(QStringLiteral("<%1 id=\"%2\"%3>%4</%1>")
                     .arg(tag, ReportHtml::escaped(block.id),
                          block.newPage ? QStringLiteral(" class=\"new-page\"") : QString(), runs(block.text)));
            break;
        }
        case ReportBlock::Kind::Paragraph:
            line(QStringLiteral("<p>") + runs(block.text) + QStringLiteral("</p>"));
            break;
        case ReportBlock::Kind::Notice:
            line(QStringLiteral("<p class=\"notice\">") + runs(block.text) + QStringLiteral("</p>"));
            break;
        case ReportBlock::Kind::List:
            list(block.items, 0);
            break;
        case ReportBlock::Kind::Table:
            table(block.table);
            break;
        case ReportBlock::Kind::Logo: {
            // The alternative text joins all run texts without styles, since an attribute cannot
            // hold markup.
            QString alt;
            for (const ReportRun &run : block.text)
                alt += run.text;
            // The bitmap is embedded as base64 in a data URI, so the page needs no separate image
            // file.
            line(QStringLiteral("<img class=\"logo\" src=\"data:image/bmp;base64,%1\" alt=\"%2\">")
                     .arg(QString::fromLatin1(block.image.toBase64()), ReportHtml::escaped(alt)));
            break;
        }
        }
    }

    const QString &html() const { return m_html; }

private:
    void list(const std::vector<ReportListItem> &items, int depth)
    {
        // Two spaces of indentation per nesting level; an item with children opens its li, nests
        // the child list and closes the li on a line of its own.
        const QString indent(depth * 2, QLatin1Char(' '));
        line(indent + QStringLiteral("<ul>"));
        for (const ReportListItem &item : items) {
            if (item.children.empty()) {
                line(indent + QStringLiteral("<li>") + runs(item.text) + QStringLiteral("</li>"));
                continue;
            }
            line(indent + QStringLiteral("<li>") + runs(item.text));
            list(item.children, depth + 1);
            line(indent + QStringLiteral("</li>"));
        }
        line(indent + QStringLiteral("</ul>"));
    }

    void table(const ReportTable &table)
    {
        // A grid table gets class grid even without header rows; facts goes only to non-grid
        // tables with no header rows.
        QString classes;
        if (table.grid)
            classes = QStringLiteral(" class=\"grid\"");
        else if (table.headerRows == 0)
            classes = QStringLiteral(" class=\"facts\"");
        line(QStringLiteral("<table%1>").arg(classes));
        if (!table.caption.isEmpty())
            line(QStringLiteral("<caption>") + ReportHtml::escaped(table.caption) + QStringLiteral("</caption>"));
        const int rows = static_cast<int>(table.rows.size());
        // With headerRows 1 and four rows, row 0 sits in thead and rows 1 to 3 in tbody; with
        // headerRows 0, tbody opens at row 0 and no thead is written.
        for (int r = 0; r < rows; ++r) {
            const bool headerRow = r < table.headerRows;
            if (r == 0 && headerRow)
                line(QStringLiteral("<thead>"));
            if (r == table.headerRows)
                line(QStringLiteral("<tbody>"));
            QString row = QStringLiteral("<tr>");
            for (const ReportCell &cell : table.rows[static_cast<size_t>(r)])
                row += this->cell(cell, headerRow);
            line(row + QStringLiteral("</tr>"));
            if (headerRow && r + 1 == table.headerRows)
                line(QStringLiteral("</thead>"));
        }
        // A table made only of header rows gets no tbody.
        if (rows > table.headerRows)
            line(QStringLiteral("</tbody>"));
        line(QStringLiteral("</table>"));
    }

    QString cell(const ReportCell &cell, bool headerRow) const
    {
        QString content;
        // Lines are joined with br.
        for (const ReportText &text : cell.lines) {
            if (!content.isEmpty())
                content += QStringLiteral("<br>");
            content += runs(text);
        }
        const QString attributes = cell.highlighted ? QStringLiteral(" class=\"highlighted\"") : QString();
        if (!cell.header)
            return QStringLiteral("<td%1>%2</td>").arg(attributes, content);
        // A header cell in a header row is scoped to its column, and elsewhere to its row, as the
        // first cells of facts and grid rows are.
        const QString scope = headerRow ? QStringLiteral("col") : QStringLiteral("row");
        return QStringLiteral("<th scope=\"%1\"%2>%3</th>").arg(scope, attributes, content);
    }

    QString m_html;
};

}  // namespace

QString ReportHtml::escaped(const QString &text)
{
    QString out;
    // Reserves an eighth extra room for the longer entities.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        // Both quote kinds are escaped, so the result fits element content as well as single- or
        // double-quoted attributes.
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        case '\t':
            out += QLatin1Char(' ');
            break;
        default:
            // Other C0 controls, line feeds included, and DEL through the C1 controls become the
            // replacement character; only a tab becomes a space.
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
                out += QChar(0xFFFD);
            else
                out += c;
        }
    }
    return out;
}

// The head is fixed, then every block follows in document order inside main; the QString is
// encoded as UTF-8 to match the charset meta line.
QByteArray ReportHtml::write(const ReportDocument &document)
{
    HtmlWriter writer;
    writer.line(QStringLiteral("<!DOCTYPE html>"));
    writer.line(QStringLiteral("<html lang=\"en\">"));
    writer.line(QStringLiteral("<head>"));
    writer.line(QStringLiteral("<meta charset=\"utf-8\">"));
    writer.line(QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
    writer.line(
        QStringLiteral("<meta name=\"generator\" content=\"Quendrel %1\">").arg(QLatin1String(ProjectInfo::kVersion)));
    writer.line(QStringLiteral("<title>") + QLatin1String(ReportDocument::kTitle) + QStringLiteral("</title>"));
    writer.line(QStringLiteral("<style>\n") + QLatin1String(kStyle) + QStringLiteral("</style>"));
    writer.line(QStringLiteral("</head>"));
    writer.line(QStringLiteral("<body>"));
    writer.line(QStringLiteral("<main>"));
    for (const ReportBlock &block : document.blocks())
        writer.block(block);
    writer.line(QStringLiteral("</main>"));
    writer.line(QStringLiteral("</body>"));
    writer.line(QStringLiteral("</html>"));
    return writer.html().toUtf8();
}

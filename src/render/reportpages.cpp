/*
 * Lays a ReportDocument out as one rich-text document and cuts it into pages for a paged paint
 * device. The constructor measures the header, body and footer bands from the device's paintable
 * area. TextBuilder then turns each block into headings, paragraphs, framed notices, nested lists,
 * tables or a logo, and records landmarks: blocks kept with the next one, forced page starts, and
 * frames with their table header rows. After one layout at the body width, cutIntoPages turns
 * these into Page slices of the text's height, each with an optional repeated table header band.
 * paintPage draws the title, rule, page number and slices of one page, and paint runs through
 * every page.
 */
#include "reportpages.h"

#include "reportfonts.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <vector>

namespace {

// Point sizes: body text, and headings of levels 1 to 3, indexed by level − 1.
constexpr qreal kBodyPoints = 9.5;
constexpr qreal kHeadingPoints[] = {20, 14, 11.5};
// Millimetres, as pageLayout passes them to QPageLayout with the Millimeter unit.
constexpr qreal kSideMarginMillimetres = 18;
// Above the header and below the footer.
constexpr qreal kEndMarginMillimetres = 12;
// The header and the footer each take this much of the paintable area.
constexpr qreal kBandPoints = 24;
// The widest the logo is drawn.
constexpr qreal kLogoMillimetres = 40;

const QColor kText(0x11, 0x11, 0x11);
const QColor kMuted(0x55, 0x55, 0x55);
const QColor kRule(0x77, 0x77, 0x77);
// Backgrounds: header cells, highlighted cells and notice frames.
const QColor kHeaderShade(0xe8, 0xe8, 0xe8);
const QColor kHighlight(0xdc, 0xeb, 0xff);
const QColor kNoticeShade(0xff, 0xf4, 0xcc);

}  // namespace

// TextBuilder derives from this, so it fills these as it builds, and cutIntoPages reads them
// through this base after the layout has measured the blocks.
struct ReportPages::Landmarks {
    // The blocks that must share a page with the block after them.
    std::vector<QTextBlock> keepWithNext;
    // The headings that start a new page.
    std::vector<QTextBlock> pageStarts;
    // The tables and the frames, each kept whole on a page where it fits,
    // or row by row; with the number of header rows a table repeats.
    std::vector<std::pair<QTextFrame *, int>> frames;
};

namespace {

// Builds the rich text of the document, block by block.
class TextBuilder : public ReportPages::Landmarks
{
public:
    // A new document holds one empty block, which is why m_emptyBlockAtEnd starts true.
    explicit TextBuilder(QTextDocument &text) : m_text(text), m_cursor(&text) {}

    void add(const ReportBlock &block, bool beforeListOrTable)
    {
        // Only paragraphs use beforeListOrTable: a paragraph that leads into a list or table stays
        // on its page.
        switch (block.kind) {
        case ReportBlock::Kind::Heading:
            heading(block);
            break;
        case ReportBlock::Kind::Paragraph:
            paragraph(block.text, beforeListOrTable);
            break;
        case ReportBlock::Kind::Notice:
            notice(block.text);
            break;
        case ReportBlock::Kind::List:
            list(block.items, 1);
            break;
        case ReportBlock::Kind::Table:
            table(block.table);
            break;
        case ReportBlock::Kind::Logo:
            logo(block);
            break;
        }
    }

private:
    // Qt takes the lengths of frames, tables, blocks and images in pixels of a
    // screen (96 per inch) and scales them to the device.
    static qreal pt(qreal points) { return points * 96.0 / 72.0; }

    QTextCharFormat characters(ReportRun::Style style, qreal points = kBodyPoints, bool bold = false) const
    {
        QTextCharFormat format;
        // Strong runs are always bold; Muted runs are grey, all others near-black.
        format.setFont(ReportFonts::font(points, bold || style == ReportRun::Style::Strong));
        format.setForeground(style == ReportRun::Style::Muted ? kMuted : kText);
        return format;
    }

    // A new block at the end of the root frame. The document's first block,
    // and the one that follows a frame or table, is there already.
    void newBlock(const QTextBlockFormat &format)
    {
        m_cursor = m_text.rootFrame()->lastCursorPosition();
        // Filling the block already there avoids an empty line at the very start or after a frame.
        if (m_emptyBlockAtEnd) {
            m_cursor.setBlockFormat(format);
            m_emptyBlockAtEnd = false;
        } else {
            m_cursor.insertBlock(format);
        }
    }
    // A frame or table at the end of the root frame.
    QTextCursor endOfText()
    {
        m_cursor = m_text.rootFrame()->lastCursorPosition();
        // Qt puts an empty block after an inserted frame or table; the next newBlock fills it
        // rather than adding one.
        m_emptyBlockAtEnd = true;
        return m_cursor;
    }

    void insertRuns(QTextCursor &cursor, const ReportText &text, qreal points = kBodyPoints, bool bold = false)
    {
        for (const ReportRun &run : text)
            cursor.insertText(run.text, characters(run.style, points, bold));
    }

    QTextBlockFormat spacing(qreal before, qreal after) const
    {
        QTextBlockFormat format;
        format.setTopMargin(pt(before));
        format.setBottomMargin(pt(after));
        format.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
        return format;
    }

    void heading(const ReportBlock &block)
    {
        // A level outside 1–3 is clamped, e.g. 5 becomes 3 with 11.5 points, which keeps the
        // kHeadingPoints index in range. Level 1 has no space above it, level 2 has 16 points and
        // level 3 has 11.
        const int level = std::clamp(block.level, 1, 3);
        QTextBlockFormat format = spacing(level == 1 ? 0 : level == 2 ? 16 : 11, level == 1 ? 8 : 5);
        format.setHeadingLevel(level);
        newBlock(format);
        if (block.newPage)
            pageStarts.push_back(m_cursor.block());
        // The block's own character format is the heading's too, so a heading with no runs still
        // takes the heading's size.
        m_cursor.setBlockCharFormat(characters(ReportRun::Style::Strong, kHeadingPoints[level - 1], true));
        insertRuns(m_cursor, block.text, kHeadingPoints[level - 1], true);
        // Every heading is kept with the first line that follows it.
        keepWithNext.push_back(m_cursor.block());
    }

    void paragraph(const ReportText &text, bool leadIn)
    {
        newBlock(spacing(3, 4));
        insertRuns(m_cursor, text);
        if (leadIn)
            keepWithNext.push_back(m_cursor.block());
    }

    void notice(const ReportText &text)
    {
        QTextFrameFormat frame;
        frame.setBorder(pt(1.5));
        frame.setBorderBrush(kText);
        frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        frame.setPadding(pt(5));
        frame.setTopMargin(pt(6));
        frame.setBottomMargin(pt(6));
        frame.setBackground(kNoticeShade);
        // Frames are recorded with 0 header rows; cutIntoPages keeps a notice whole where it fits.
        QTextFrame *box = endOfText().insertFrame(frame);
        frames.emplace_back(box, 0);
        QTextCursor inside = box->firstCursorPosition();
        insertRuns(inside, text);
    }

    void list(const std::vector<ReportListItem> &items, int depth)
    {
        QTextListFormat format;
        // Disc at the top level, circle at the second, square at the third and below, each level
        // indented one step more.
        format.setStyle(depth == 1   ? QTextListFormat::ListDisc
                        : depth == 2 ? QTextListFormat::ListCircle
                                     : QTextListFormat::ListSquare);
        format.setIndent(depth);
        QTextList *list = nullptr;
        for (const ReportListItem &item : items) {
            newBlock(spacing(1, 1));
            if (!list)
                list = m_cursor.createList(format);
            else
                list->add(m_cursor.block());
            // The block's own format is the body face, so the marker and an empty item take it.
            m_cursor.setBlockCharFormat(characters(ReportRun::Style::Plain));
            insertRuns(m_cursor, item.text);
            if (!item.children.empty())
                this->list(item.children, depth + 1);
        }
    }

    void table(const ReportTable &table)
    {
        // A table without rows adds nothing, not even its caption.
        if (table.rows.empty())
            return;
        if (!table.caption.isEmpty()) {
            newBlock(spacing(6, 3));
            insertRuns(m_cursor, {ReportRun{table.caption, ReportRun::Style::Strong}});
            // The caption stays on the page of the table's first rows.
            keepWithNext.push_back(m_cursor.block());
        }
        const int rows = static_cast<int>(table.rows.size());
        // The first row sets the column count: shorter rows leave cells empty, and cells beyond it
        // are not written.
        const int columns = static_cast<int>(table.rows.front().size());

        QTextTableFormat format;
        format.setHeaderRowCount(table.headerRows);
        format.setBorder(pt(0.6));
        format.setBorderBrush(kRule);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(pt(3));
        format.setTopMargin(pt(2));
        format.setBottomMargin(pt(8));
        format.setAlignment(Qt::AlignLeft);
        QList<QTextLength> widths;
        if (table.grid) {
            // Grid: the first column takes 34% and the rest share 66%, e.g. four columns get 34,
            // 22, 22, 22; a single column takes 100%. Other tables with neither 2 nor 3 columns
            // get no constraints, and Qt sizes their columns.
            const qreal first = columns > 1 ? 34.0 : 100.0;
            widths << QTextLength(QTextLength::PercentageLength, first);
            for (int c = 1; c < columns; ++c)
                widths << QTextLength(QTextLength::PercentageLength, (100.0 - first) / (columns - 1));
        } else if (columns == 2) {
            widths << QTextLength(QTextLength::PercentageLength, table.headerRows == 0 ? 22 : 45)
                   << QTextLength(QTextLength::PercentageLength, table.headerRows == 0 ? 78 : 55);
        } else if (columns == 3) {
            widths << QTextLength(QTextLength::PercentageLength, 11) << QTextLength(QTextLength::PercentageLength, 72)
                   << QTextLength(QTextLength::PercentageLength, 17);
        }
        format.setColumnWidthConstraints(widths);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));

        QTextTable *textTable = endOfText().insertTable(rows, columns, format);
        // Kept with its header row count, so cutIntoPages can repeat those rows on later pages.
        frames.emplace_back(textTable, table.headerRows);
        for (int r = 0; r < rows; ++r) {
            const bool headerRow = r < table.headerRows;
            const std::vector<ReportCell> &cells = table.rows[static_cast<size_t>(r)];
            for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c) {
                const ReportCell &cell = cells[static_cast<size_t>(c)];
                QTextTableCell textCell = textTable->cellAt(r, c);
                QTextTableCellFormat cellFormat;
                // Collapsed borders are drawn from the cells' own.
                cellFormat.setBorder(pt(0.6));
                cellFormat.setBorderBrush(kRule);
                cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                // Highlighting wins over the header shade; header cells are shaded inside header
                // rows, or anywhere in a table with no header rows.
                if (cell.highlighted)
                    cellFormat.setBackground(kHighlight);
                else if (cell.header && (headerRow || table.headerRows == 0))
                    cellFormat.setBackground(kHeaderShade);
                textCell.setFormat(cellFormat);
                QTextCursor inside = textCell.firstCursorPosition();
                QTextBlockFormat blockFormat;
                blockFormat.setAlignment(cell.centred ? Qt::AlignHCenter : Qt::AlignLeft);
                bool firstLine = true;
                const bool bold = cell.header || cell.highlighted;
                // Body cells of a grid are 2 points larger, 11.5 in all.
                const qreal points = table.grid && !cell.header ? kBodyPoints + 2 : kBodyPoints;
                for (const ReportText &line : cell.lines) {
                    // The first line goes into the cell's existing block and each further line
                    // into a new one; a cell with no lines keeps its empty block.
                    if (firstLine)
                        inside.setBlockFormat(blockFormat);
                    else
                        inside.insertBlock(blockFormat);
                    firstLine = false;
                    insertRuns(inside, line, points, bold);
                }
            }
        }
    }

    void logo(const ReportBlock &block)
    {
        QImage image = QImage::fromData(block.image, "BMP");
        // Data that does not decode as BMP adds no logo block at all.
        if (image.isNull())
            return;
        // Opaque pixels only: a PDF/A-1 file holds no transparency.
        image = image.convertToFormat(QImage::Format_RGB32);
        const QUrl name(QStringLiteral("report-logo"));
        // The layout finds the image by this name, which the format below must carry.
        m_text.addResource(QTextDocument::ImageResource, name, image);
        QTextImageFormat format;
        format.setName(name.toString());
        // At most 40 mm, i.e. 40 / 25.4 × 96 ≈ 151 px, and never enlarged; a 300×150 image is
        // drawn about 151×76.
        const qreal width = std::min<qreal>(image.width(), kLogoMillimetres / 25.4 * 96.0);
        format.setWidth(width);
        format.setHeight(width * image.height() / std::max(1, image.width()));
        newBlock(spacing(0, 8));
        m_cursor.insertImage(format);
    }

    QTextDocument &m_text;
    QTextCursor m_cursor;
    bool m_emptyBlockAtEnd = true;
};

}  // namespace

QPageLayout ReportPages::pageLayout(ReportPageSize size)
{
    // A4 unless Letter is asked for; portrait, with 18 mm at the sides and 12 mm at top and
    // bottom.
    const QPageSize page(size == ReportPageSize::Letter ? QPageSize::Letter : QPageSize::A4);
    const QMarginsF margins(kSideMarginMillimetres, kEndMarginMillimetres, kSideMarginMillimetres,
                            kEndMarginMillimetres);
    return QPageLayout(page, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

ReportPages::ReportPages(const ReportDocument &document, QPagedPaintDevice &device)
    : m_text(std::make_unique<QTextDocument>()), m_dpi(device.logicalDpiY())
{
    const QRect paintable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // Points to device pixels: 24 points is 400 px at 1200 dpi.
    const qreal band = kBandPoints * m_dpi / 72.0;
    const qreal width = paintable.width();
    m_header = QRectF(0, 0, width, band);
    // The body lies between the header and the footer, and is at least one band high even on a
    // page too small for all three.
    m_body = QRectF(0, band, width, std::max<qreal>(band, paintable.height() - 2 * band));
    m_footer = QRectF(0, m_body.bottom(), width, band);

    // Text is laid out with the font's design metrics, not hinted ones, in line with ReportFonts.
    m_text->setUseDesignMetrics(true);
    // With no margin, the text runs exactly as wide as the body band.
    m_text->setDocumentMargin(0);
    m_text->setDefaultFont(ReportFonts::font(kBodyPoints));

    TextBuilder builder(*m_text);
    const std::vector<ReportBlock> &blocks = document.blocks();
    for (size_t i = 0; i < blocks.size(); ++i) {
        // E.g. a paragraph followed by a table is kept with it; a paragraph at the end is not.
        const bool beforeListOrTable = i + 1 < blocks.size() && (blocks[i + 1].kind == ReportBlock::Kind::List ||
                                                                 blocks[i + 1].kind == ReportBlock::Kind::Table);
        builder.add(blocks[i], beforeListOrTable);
    }
    // Laid out once, when the whole text is there: a layout that exists
    // while the text grows lays it out again with every insertion.
    m_text->documentLayout()->setPaintDevice(&device);
    // The width is in device pixels, as the layout now measures for the device.
    m_text->setTextWidth(m_body.width());

    cutIntoPages(builder);
}

namespace {

// A stretch of the text that no page end may cut: a line, a table row, a
// heading with the first line after it.
struct Span {
    // Vertical positions in the laid-out text, from its top.
    qreal top;
    qreal bottom;
};

// The stretch from the top of the first block to the bottom of the last one.
Span blocksSpan(const QAbstractTextDocumentLayout &layout, const QTextBlock &first, const QTextBlock &last)
{
    // Used for table cells: the cell's first block to its last.
    const QRectF top = layout.blockBoundingRect(first);
    const QRectF bottom = layout.blockBoundingRect(last);
    return {top.top(), bottom.bottom()};
}

// Where the first line of the block ends.
qreal firstLineBottom(const QAbstractTextDocumentLayout &layout, const QTextBlock &block)
{
    const QRectF rect = layout.blockBoundingRect(block);
    const QTextLayout *lines = block.layout();
    // A block without lines, e.g. an image-only block, counts whole.
    if (!lines || lines->lineCount() == 0)
        return rect.bottom();
    return rect.top() + lines->lineAt(0).rect().bottom();
}

}  // namespace

void ReportPages::cutIntoPages(const Landmarks &builder)
{
    const QAbstractTextDocumentLayout &layout = *m_text->documentLayout();
    // Pages together cover the text from 0 to this height.
    const qreal end = layout.documentSize().height();

    // Lines may be cut between; rows, frames and headings with what they
    // introduce are kept together where they fit on a page.
    std::vector<Span> lines;
    std::vector<Span> together;
    for (QTextBlock block = m_text->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout.blockBoundingRect(block);
        const QTextLayout *text = block.layout();
        // The layout's line rectangles are relative to their block, hence the block's top is
        // added.
        for (int l = 0; text && l < text->lineCount(); ++l) {
            const QRectF line = text->lineAt(l).rect();
            lines.push_back({rect.top() + line.top(), rect.top() + line.bottom()});
        }
    }
    for (const QTextBlock &block : builder.keepWithNext) {
        const QTextBlock next = block.next();
        if (next.isValid())
            together.push_back({layout.blockBoundingRect(block).top(), firstLineBottom(layout, next)});
    }
    std::vector<qreal> starts;
    for (const QTextBlock &block : builder.pageStarts)
        starts.push_back(layout.blockBoundingRect(block).top());
    struct Header {
        qreal tableTop;
        qreal tableBottom;
        Band rows;
    };
    std::vector<Header> headers;
    for (const auto &[frame, headerRows] : builder.frames) {
        const QRectF box = layout.frameBoundingRect(frame);
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table) {
            // A notice frame is kept whole.
            together.push_back({box.top(), box.bottom()});
            continue;
        }
        // A row from above its highest line to below its lowest, padding
        // and rules included: half the gap to the rows beside it.
        std::vector<Span> rows;
        for (int r = 0; r < table->rows(); ++r) {
            // Starting at (end, 0), the first cell's span replaces both sides.
            Span row{end, 0};
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                const Span content =
                    blocksSpan(layout, m_text->findBlock(cell.firstPosition()), m_text->findBlock(cell.lastPosition()));
                row.top = std::min(row.top, content.top);
                row.bottom = std::max(row.bottom, content.bottom);
            }
            rows.push_back(row);
        }
        // The table's box takes in its margins too.
        const qreal lastLine = rows.empty() ? box.bottom() : rows.back().bottom;
        for (size_t r = 0; r < rows.size(); ++r) {
            // Each boundary lies halfway between neighbouring rows, e.g. one row ending at 300 and
            // the next starting at 310 meet at 305; the first row starts at the table's top, and
            // the last ends at its bottom.
            const qreal above = r == 0 ? box.top() : (rows[r - 1].bottom + rows[r].top) / 2;
            const qreal below = r + 1 == rows.size() ? box.bottom() : (rows[r].bottom + rows[r + 1].top) / 2;
            together.push_back({above, below});
            rows[r] = {above, below};
        }
        // A table of header rows only has nothing to repeat them over. The band runs from the
        // table's top to its last header row.
        if (headerRows > 0 && headerRows < static_cast<int>(rows.size()))
            headers.push_back({box.top(), lastLine, {box.top(), rows[static_cast<size_t>(headerRows - 1)].bottom}});
    }
    std::sort(starts.begin(), starts.end());

    // Each page ends where the next would begin: as far down as the page
    // reaches, at a forced start before that, and moved up to the top of a
    // span it would cut, unless that span began above the page.
    const qreal height = m_body.height();
    qreal top = 0;
    // The half-pixel tolerances keep rounding from making a sliver of a page.
    while (top < end - 0.5) {
        Page page{top, end, std::nullopt};
        qreal room = height;
        for (const Header &header : headers) {
            // Header rows are repeated on a page that starts below them and above the table's last
            // line; they take their height off the page's room.
            if (top > header.rows.bottom + 0.5 && top < header.tableBottom - 0.5) {
                page.header = header.rows;
                room -= header.rows.bottom - header.rows.top;
            }
        }
        // At least a quarter of the body below the top: with a 1000-px body and an 800-px repeated
        // header, the cut goes 250 below the top.
        qreal cut = std::min(end, top + std::max(room, height / 4));
        for (qreal start : starts) {
            if (start > top + 0.5 && start < cut)
                cut = start;
        }
        // A cut moved up can fall inside another span, so the spans are checked again until none
        // crosses it. Spans that start at or above the page's top are left cut, so a span taller
        // than a page cannot push the cut back to the top. The cut only moves up, so the loop
        // ends.
        const auto moveAbove = [&](const std::vector<Span> &spans) {
            for (bool moved = true; moved;) {
                moved = false;
                for (const Span &span : spans) {
                    if (span.top < cut - 0.5 && span.bottom > cut + 0.5 && span.top > top + 0.5) {
                        cut = span.top;
                        moved = true;
                    }
                }
            }
        };
        // The text's end cuts nothing, so the last page is never shortened.
        if (cut < end) {
            moveAbove(together);
            moveAbove(lines);
        }
        if (cut <= top + 0.5)
            cut = std::min(end, top + room);
        page.bottom = cut;
        m_pages.push_back(page);
        top = cut;
    }
    if (m_pages.empty())
        m_pages.push_back(Page{0, 0, std::nullopt});
}

ReportPages::~ReportPages() = default;

int ReportPages::pageCount() const
{
    return static_cast<int>(m_pages.size());
}

void ReportPages::paintPage(QPainter &painter, int page) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // 0.6 points in device pixels.
    const qreal rule = 0.6 * m_dpi / 72.0;

    painter.setPen(kMuted);
    painter.setFont(ReportFonts::font(8.5));
    // The title sits four rule widths above the band's bottom, above the rule drawn two widths
    // above it.
    painter.drawText(m_header.adjusted(0, 0, 0, -rule * 4), Qt::AlignLeft | Qt::AlignBottom,
                     QString::fromLatin1(ReportDocument::kTitle));
    painter.setPen(QPen(kRule, rule));
    painter.drawLine(QPointF(m_header.left(), m_header.bottom() - rule * 2),
                     QPointF(m_header.right(), m_header.bottom() - rule * 2));
    painter.setPen(kMuted);
    painter.drawText(m_footer, Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount()));

    const Page &part = m_pages[static_cast<size_t>(page)];
    qreal y = m_body.top();
    // Moves the painter so that the text's position from lands at y, clips to the slice so that
    // lines beyond it do not bleed onto this page, and moves y down by the slice's height, so the
    // body slice follows the repeated header.
    const auto draw = [&](qreal from, qreal to) {
        painter.save();
        painter.translate(m_body.left(), y - from);
        const QRectF clip(0, from, m_body.width(), to - from);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, kText);
        m_text->documentLayout()->draw(&painter, context);
        painter.restore();
        y += to - from;
    };
    if (part.header)
        draw(part.header->top, part.header->bottom);
    draw(part.top, part.bottom);
    painter.restore();
}

bool ReportPages::paint(QPagedPaintDevice &device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        // Every page but the first starts a new one on the device; a failure there, or in begin,
        // stops painting with false.
        if (page > 0 && !device.newPage())
            return false;
        paintPage(painter, page);
    }
    return painter.end();
}

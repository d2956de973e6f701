#pragma once

#include "reports/reportdocument.h"
#include "reports/reportpagesize.h"

#include <QPageLayout>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// The report document laid out on the pages of one paged device (a PDF
// writer, a printer): a rich-text document of the device's resolution cut into
// pages of its paintable area, each with the header "Screening Report" and
// the footer "Page N of M". A heading or a lead-in line never ends a page
// when what it introduces starts on the next one; a table's header row
// repeats on every page it spans, and a row moves to the next page rather
// than being cut, when it fits on one.
class ReportPages
{
public:
    // The page of this size, in portrait, with the report's margins.
    static QPageLayout pageLayout(ReportPageSize size);

    // Lays the document out for the device as its page layout now stands.
    ReportPages(const ReportDocument &document, QPagedPaintDevice &device);
    ~ReportPages();

    int pageCount() const;
    // Paints page `page` (from 0) with the painter, which paints on the
    // device the pages were laid out for, its origin at the paintable area.
    void paintPage(QPainter &painter, int page) const;
    // Paints every page on the device, a new page between each two; false
    // when the device could not be painted on.
    bool paint(QPagedPaintDevice &device) const;

    // The laid-out text, for a look at what the pages hold.
    const QTextDocument &textDocument() const { return *m_text; }

    // What the text keeps together and where it starts new pages, as its
    // blocks are made.
    struct Landmarks;

private:
    // A stretch of the laid-out text, from top to bottom, in device pixels.
    struct Band {
        qreal top;
        qreal bottom;
    };
    // The stretch of text a page shows, after the header rows of a table that
    // runs on from the page before.
    struct Page {
        qreal top;
        qreal bottom;
        std::optional<Band> header;
    };
    void cutIntoPages(const Landmarks &landmarks);

    std::vector<Page> m_pages;
    std::unique_ptr<QTextDocument> m_text;
    QRectF m_body;     // the text's part of a page, in the device's pixels from the paintable area
    QRectF m_header;   // where the page header stands
    QRectF m_footer;   // where the page footer stands
    qreal m_dpi = 72;  // the device's resolution
};

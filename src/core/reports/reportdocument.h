#pragma once

#include "model/screeningmodel.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// A piece of text in one style. Names from the knowledge base are always
// runs of text: no renderer reads markup in them.
struct ReportRun {
    enum class Style { Plain, Strong, Muted };
    QString text;
    Style style = Style::Plain;
};
using ReportText = std::vector<ReportRun>;

struct ReportListItem {
    ReportText text;
    std::vector<ReportListItem> children;
};

struct ReportCell {
    std::vector<ReportText> lines;
    bool header = false;       // a header cell: of its column in a header row, of its row otherwise
    bool highlighted = false;  // shaded as well; the text itself says what the shade says
    bool centred = false;
};

struct ReportTable {
    QString caption;
    int headerRows = 0;  // repeated on every page a table spans
    std::vector<std::vector<ReportCell>> rows;
    // A grid of marks: narrow columns after the first, which holds the names.
    bool grid = false;
};

// One block of the document, in reading order.
struct ReportBlock {
    enum class Kind { Heading, Paragraph, Notice, List, Table, Logo };
    explicit ReportBlock(Kind k) : kind(k) {}

    Kind kind;
    int level = 0;                      // Heading: 1 to 3
    QString id;                         // Heading: an anchor for the HTML
    bool newPage = false;               // Heading: starts a new page on paper
    ReportText text;                    // Heading, Paragraph, Notice; Logo: its alternative text
    std::vector<ReportListItem> items;  // List
    ReportTable table;                  // Table
    QByteArray image;                   // Logo: the bitmap file's bytes
};

// The screening report document: what the screening suggests, why, what the
// agency decided and an overview grid, built once from the model and then
// written as HTML (ReportHtml) or laid out on pages (the render library). The
// text reports stay as they are; this one reads the same computations: the
// report's sections (ScreeningReport::sections), the screening (Screening)
// and the explanation (SuggestionExplanation).
class ReportDocument
{
public:
    struct Source {
        QString knowledgeBaseFolder;
        std::optional<QString> project;  // none: not saved
        bool modified = false;           // unsaved changes
        QDate date;
        QByteArray logo;  // the knowledge base's logo.bmp; empty when there is none
    };

    static constexpr char kTitle[] = "Screening Report";

    // The model as the form's refresh leaves it (its condition links cleared
    // where the screening clears them).
    static ReportDocument build(const ScreeningModel &model, const Source &source);

    // The date a report shows: the day of SOURCE_DATE_EPOCH (UTC) when that
    // is set to a number of seconds, so that a build of the same screening
    // gives the same file; today otherwise.
    static QDate reportDate();
    // The moment SOURCE_DATE_EPOCH names, when it names one.
    static std::optional<QDateTime> sourceDateEpoch();
    // The logo.bmp of a knowledge base's folder, empty when there is none or
    // it is not a regular file of a sensible size.
    static QByteArray readLogo(const QString &knowledgeBaseFolder);

    const std::vector<ReportBlock> &blocks() const { return m_blocks; }
    // The report's date as it reads in the document, "17 December 2026".
    static QString dateText(const QDate &date);

private:
    std::vector<ReportBlock> m_blocks;
    friend class ReportDocumentBuilder;
};

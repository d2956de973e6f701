#pragma once

#include "desktop.h"
#include "qtdesktop.h"
#include "reports/reportdocument.h"

#include <functional>

class ProjectCommands;
class QPrinter;
class QWidget;
class ScreeningForm;

// The screening report document from the Project menu: printed through the
// system's print dialog, previewed page by page, and exported as a PDF or an
// HTML file that then opens in the desktop's program for its type. The
// document is built afresh each time from the form as it stands, unsaved
// deletions included; nothing in the screening changes.
class ReportCommands
{
public:
    ReportCommands(ScreeningForm &form, ProjectCommands &commands, QWidget *window);

    void PrintReport();
    void PrintPreview();
    void ExportPdf();
    void ExportHtml();

    // The document of the screening as it stands now.
    ReportDocument document() const;

    static FileDialogSpec pdfDialogSpec();
    static FileDialogSpec htmlDialogSpec();
    // The page a report goes on before anyone chooses another: the locale's
    // paper, the report's margins, and the document's name for the queue.
    static void preparePrinter(QPrinter &printer);
    // Paints the document on the printer as its settings stand (its paper,
    // the page range chosen); false when the printer could not be painted on.
    static bool print(const ReportDocument &document, QPrinter &printer);

private:
    // Writes the file that `bytes` makes, then opens it.
    void exportAs(const FileDialogSpec &offer, const std::function<QByteArray(const ReportDocument &)> &bytes);

    ScreeningForm &m_form;
    ProjectCommands &m_commands;
    QWidget *m_window;
    QtDesktop m_desktop;
};

/*
 * Turns the current screening into a report and sends it to a printer, a print preview, or an
 * exported PDF or HTML file. document() assembles a ReportDocument from the form's model,
 * knowledge-base folder, the current project and the modified flag; print() lays it out with
 * ReportPages and paints the chosen page range for both printing and preview. Export goes through
 * exportAs, which asks for a path, writes the bytes, then opens the file.
 */
#include "reportcommands.h"

#include "commands/projectcommands.h"
#include "messages.h"
#include "reportpages.h"
#include "reportpdf.h"
#include "reports/reporthtml.h"
#include "reports/screeningreport.h"
#include "screening/screeningform.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

ReportCommands::ReportCommands(ScreeningForm &form, ProjectCommands &commands, QWidget *window)
    : m_form(form), m_commands(commands), m_window(window)
{
    // The desktop's owner is this window, so the file dialogs, notices and print dialogs below are
    // parented to it.
    m_desktop.setMainWindow(window);
}

ReportDocument ReportCommands::document() const
{
    const QString &folder = m_form.knowledgeBaseFolder();
    return ReportDocument::build(m_form.model(), {folder, m_commands.currentProject(), m_form.model().isModified(),
                                                  ReportDocument::reportDate(), ReportDocument::readLogo(folder)});
}

FileDialogSpec ReportCommands::pdfDialogSpec()
{
    return {QCoreApplication::translate("ReportCommands", "PDF Files (*.pdf)"), QStringLiteral("pdf"),
            QStringLiteral("*.pdf")};
}

FileDialogSpec ReportCommands::htmlDialogSpec()
{
    return {QCoreApplication::translate("ReportCommands", "HTML Files (*.html *.htm)"), QStringLiteral("html"),
            QStringLiteral("*.html")};
}

void ReportCommands::preparePrinter(QPrinter &printer)
{
    printer.setPageLayout(ReportPages::pageLayout(DefaultReportPageSize()));
    printer.setDocName(ReportPdf::title());
    printer.setCreator(ReportPdf::creator());
}

bool ReportCommands::print(const ReportDocument &document, QPrinter &printer)
{
    const ReportPages pages(document, printer);
    int first = 0;
    int last = pages.pageCount() - 1;
    // Dialog page numbers are 1-based: with 5 pages and a range of 2 to 9, zero-based pages 1 to 4
    // are painted, and a reversed range such as 3 to 1 paints only page 3.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage() - 1);
        last = std::min(last, std::max(printer.toPage(), printer.fromPage()) - 1);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = first; page <= last; ++page) {
        // newPage comes before each page but the first; a printer that refuses one ends the job as
        // a failure.
        if (page > first && !printer.newPage())
            return false;
        pages.paintPage(painter, page);
    }
    return painter.end();
}

void ReportCommands::PrintReport()
{
    const ReportDocument report = document();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintDialog dialog(&printer, m_desktop.owner());
    dialog.setObjectName(QStringLiteral("ReportPrintDialog"));
    // print handles only a page range, so current-page and selection choices are not offered.
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // The range's limits come from laying the report out on the printer as prepared, before the
    // user changes any setting.
    dialog.setMinMax(1, ReportPages(report, printer).pageCount());
    if (QtDesktop::execModal(dialog) != QDialog::Accepted)
        return;
    if (!print(report, printer))
        m_desktop.ShowNotice(Messages::text(Messages::kReportNotPrinted));
}

void ReportCommands::PrintPreview()
{
    const ReportDocument report = document();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintPreviewDialog preview(&printer, m_desktop.owner());
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setWindowTitle(QCoreApplication::translate("ReportCommands", "Print Preview - %1").arg(ReportPdf::title()));
    // report is captured by reference; the modal exec returns before this function does, so it
    // outlives the preview.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter *target) { print(report, *target); });
    QtDesktop::execModal(preview);
}

void ReportCommands::ExportPdf()
{
    exportAs(pdfDialogSpec(), [](const ReportDocument &report) {
        return ReportPdf::write(report, DefaultReportPageSize(), ReportPdf::creationTime());
    });
}

void ReportCommands::ExportHtml()
{
    exportAs(htmlDialogSpec(), [](const ReportDocument &report) { return ReportHtml::write(report); });
}

void ReportCommands::exportAs(const FileDialogSpec &offer,
                              const std::function<QByteArray(const ReportDocument &)> &bytes)
{
    // A cancelled dialog is no failure here: nothing was asked to be written.
    const std::optional<QString> path = m_desktop.ChooseFileToSave(offer);
    if (!path)
        return;
    const QByteArray file = bytes(document());
    // Empty bytes count as a failed creation, just as a failed write does.
    if (file.isEmpty() || !ScreeningReport::write(*path, file)) {
        m_desktop.ShowNotice(Messages::text(Messages::kReportCreationFailed));
        return;
    }
    // The file is already written here; failing to open it only tells the user where it lies.
    if (!m_desktop.OpenWithDefaultProgram(*path))
        m_desktop.ShowNotice(Messages::text(Messages::kExportNotShown).arg(QDir::toNativeSeparators(*path)));
}

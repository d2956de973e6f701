// quendrel-report [--level 1|2] [--project FILE] [--output FILE] [DIR]:
// starts on the knowledge base of DIR as the screening tool does, opens a
// project as Open Project does, and writes the report of the level, byte for
// byte as the tool's report command writes it. With --explain [--json] it
// writes the explanation of the suggestions instead, with --format html or
// pdf the report document.

#include "consoledesktop.h"
#include "formats/knowledgebasefolder.h"
#include "formats/projectfile.h"
#include "messages.h"
#include "reportarguments.h"
#include "reportpdf.h"
#include "reports/reportdocument.h"
#include "reports/reporthtml.h"
#include "reports/screeningreport.h"
#include "reports/suggestionexplanation.h"
#include "screening/screening.h"
#include "toolplatform.h"
#include "toolstreams.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr char kTool[] = "quendrel-report";

// Binary on every system (ToolStreams::begin): the report's CR LF are its
// own, and a text-mode stream would double the CR.
bool writeToStandardOutput(const QByteArray &bytes)
{
    const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return std::fflush(stdout) == 0 && written == static_cast<size_t>(bytes.size());
}

// The PDF is drawn by QtGui, on a platform that needs no display; the text
// and HTML need none of it.
QByteArray pdf(const ReportDocument &document, const ReportArguments &options, const char *program)
{
    std::vector<QByteArray> arguments{QByteArray(program)};
    for (const QString &argument : ToolPlatform::drawingPlatformArguments())
        arguments.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    const QGuiApplication application(argc, argv.data());
    return ReportPdf::write(document, options.pageSize.value_or(DefaultReportPageSize()), ReportPdf::creationTime());
}

}  // namespace

int main(int argc, char **argv)
{
    ToolStreams::begin();
    ReportArguments options;
    if (const std::optional<ToolCommandLine::Exit> exit = options.parse(ToolCommandLine::arguments(argc, argv)))
        return ToolStreams::end(kTool, ToolCommandLine::finish(*exit));

    ConsoleDesktop desktop(stderr);
    ScreeningModel model;
    // Start-up's loaders show their messages when a file fails to load.
    if (!LoadKnowledgeBase(model, desktop, options.directory).loaded())
        return ToolStreams::end(kTool, kExitFailed);
    model.RestoreWorkingMatrices();
    if (options.project && !ProjectFile::open(*options.project, model, desktop))
        return ToolStreams::end(kTool, kExitFailed);
    // The matrices as the program's refresh leaves them after start-up or
    // Open Project, which is what the report reads.
    ClearConditionLinks(Screening(model, model.workingMatrices()), model);

    QByteArray report;
    if (options.format != ReportArguments::Format::Text) {
        const QString folder = QDir(options.directory).absolutePath();
        const ReportDocument document = ReportDocument::build(
            model, {folder, options.project, false, ReportDocument::reportDate(), ReportDocument::readLogo(folder)});
        report = options.format == ReportArguments::Format::Html
                     ? ReportHtml::write(document)
                     : pdf(document, options, argc > 0 && argv[0] ? argv[0] : "quendrel-report");
        if (report.isEmpty()) {
            std::fputs("quendrel-report: the PDF could not be drawn\n", stderr);
            return ToolStreams::end(kTool, kExitFailed);
        }
    } else if (!options.explain) {
        report = ScreeningReport::build(model, options.detailed);
    } else {
        const SuggestionExplanation explanation(model);
        report = options.json ? explanation.json()
                              : explanation.text({QDir(options.directory).absolutePath(), options.project});
    }
    if (options.output) {
        if (!ScreeningReport::write(*options.output, report)) {
            desktop.ShowNotice(QString::fromLatin1(Messages::kReportCreationFailed));
            return ToolStreams::end(kTool, kExitFailed);
        }
    } else if (!writeToStandardOutput(report)) {
        // Told in the report's own words, and only once: ToolStreams::end
        // would tell the same loss again.
        std::fputs("quendrel-report: the report could not be written to standard output\n", stderr);
        return kExitFailed;
    }
    return ToolStreams::end(kTool, kExitWritten);
}

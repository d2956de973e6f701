// quendrel-report [--level 1|2] [--project FILE] [--output FILE] [DIR]:
// starts on the knowledge base of DIR as the screening tool does, opens a
// project as Open Project does, and writes the report of the level, byte for
// byte as the tool's report command writes it. With --explain [--json] it
// writes the explanation of the suggestions instead.

#include "consoledesktop.h"
#include "formats/knowledgebasefolder.h"
#include "formats/projectfile.h"
#include "messages.h"
#include "reportarguments.h"
#include "reports/screeningreport.h"
#include "reports/suggestionexplanation.h"
#include "screening/screening.h"
#include "toolstreams.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;

// Binary on every system (ToolStreams::begin): the report's CR LF are its
// own, and a text-mode stream would double the CR.
bool writeToStandardOutput(const QByteArray &bytes)
{
    const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return std::fflush(stdout) == 0 && written == static_cast<size_t>(bytes.size());
}

}  // namespace

int main(int argc, char **argv)
{
    ToolStreams::begin();
    ReportArguments options;
    if (const std::optional<ToolCommandLine::Exit> exit = options.parse(ToolCommandLine::arguments(argc, argv)))
        return ToolStreams::end("quendrel-report", ToolCommandLine::finish(*exit));

    ConsoleDesktop desktop(stderr);
    ScreeningModel model;
    // Start-up's loaders show their messages when a file fails to load.
    if (!LoadKnowledgeBase(model, desktop, options.directory).loaded())
        return kExitFailed;
    model.RestoreWorkingMatrices();
    if (options.project && !ProjectFile::open(*options.project, model, desktop))
        return kExitFailed;
    // The matrices as the program's refresh leaves them after start-up or
    // Open Project, which is what the report reads.
    ClearConditionLinks(Screening(model, model.m_work), model.m_work);

    QByteArray report;
    if (!options.explain) {
        report = ScreeningReport::build(model, options.detailed);
    } else {
        const SuggestionExplanation explanation(model);
        report = options.json ? explanation.json()
                              : explanation.text({QDir(options.directory).absolutePath(), options.project});
    }
    if (options.output) {
        if (!ScreeningReport::write(*options.output, report)) {
            desktop.ShowNotice(QString::fromLatin1(Messages::kReportCreationFailed));
            return kExitFailed;
        }
    } else if (!writeToStandardOutput(report)) {
        std::fputs("quendrel-report: the report could not be written to standard output\n", stderr);
        return kExitFailed;
    }
    return ToolStreams::end("quendrel-report", kExitWritten);
}

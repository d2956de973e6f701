// quendrel-report [--level 1|2] [--project FILE] [--output FILE] [DIR]:
// starts on the knowledge base of DIR as the screening tool does, opens a
// project as Open Project does, and writes the report of the level, byte for
// byte as the tool's report command writes it. With --explain [--json] it
// writes the explanation of the suggestions instead.

#include "consoledesktop.h"
#include "messages.h"
#include "reportarguments.h"
#include "reports/screeningreport.h"
#include "reports/suggestionexplanation.h"
#include "screening/projectcommands.h"
#include "screening/screeningform.h"
#include "toolstreams.h"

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
    ScreeningForm form(desktop);
    form.OnInitialUpdate(options.directory);
    // Start-up shows a message only when a knowledge-base file failed to load.
    if (!desktop.messages().isEmpty())
        return kExitFailed;

    ProjectCommands commands(form, desktop);
    if (options.project && !commands.OpenProjectFile(*options.project))
        return kExitFailed;

    QByteArray report;
    if (!options.explain) {
        report = ScreeningReport::build(form.model(), options.detailed);
    } else {
        const SuggestionExplanation explanation(form.model());
        report = options.json ? explanation.json() : explanation.text(commands.explanationSource());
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

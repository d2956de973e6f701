// quendrel-kb export [--force] DIR CSVDIR | import [--strict] CSVDIR DIR:
// takes a knowledge base to CSV files that a spreadsheet program opens, and
// back.

#include "consoledesktop.h"
#include "exchange/knowledgebaseexchange.h"
#include "kbarguments.h"
#include "toolstreams.h"

#include <QString>

#include <cstdio>

namespace {

// The tool ends with 0 only when the exchange reports Written; every other result, a partial write
// included, gives 1, while help, version and usage errors take the status that
// ToolCommandLine::finish returns.
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;

const char kNothingWritten[] = "quendrel-kb: nothing was written";
const char kForceReplaces[] = "quendrel-kb: --force replaces the files named above";

// Does what the command line asks; its status.
int run(int argc, char **argv)
{
    KbArguments options;
    // parse returns an Exit for help, version or a usage error; finish prints its texts and gives
    // its status, so no exchange runs.
    if (const std::optional<ToolCommandLine::Exit> exit = options.parse(ToolCommandLine::arguments(argc, argv)))
        return ToolCommandLine::finish(*exit);

    ConsoleDesktop desktop(stderr);
    // Export alone takes the desktop and the --force choice; import takes only the --strict
    // choice.
    const ExchangeOutcome outcome =
        options.command == KbArguments::Command::Export
            ? KnowledgeBaseExchange::exportCsv(options.from, options.to, desktop, options.force)
            : KnowledgeBaseExchange::importCsv(options.from, options.to, options.strict);
    for (const QString &warning : outcome.warnings)
        ToolStreams::printLine(stderr, warning);
    for (const QString &error : outcome.errors)
        ToolStreams::printLine(stderr, error);
    // Printed after the warnings and the errors, so the files it refers to are listed above it.
    if (!outcome.existing.isEmpty())
        ToolStreams::printLine(stderr, QString::fromLatin1(kForceReplaces));
    // Written gives 0. NothingWritten adds one line saying so, and PartlyWritten adds nothing
    // beyond the errors already shown; both end with 1.
    switch (outcome.result) {
    case ExchangeOutcome::Result::Written:
        return kExitDone;
    case ExchangeOutcome::Result::NothingWritten:
        ToolStreams::printLine(stderr, QString::fromLatin1(kNothingWritten));
        break;
    case ExchangeOutcome::Result::PartlyWritten:
        break;
    }
    return kExitRefused;
}

}  // namespace

int main(int argc, char **argv)
{
    ToolStreams::begin();
    // run finishes before end is called, so end flushes everything run printed and gives 1 instead
    // of run's status when standard output lost data.
    return ToolStreams::end("quendrel-kb", run(argc, argv));
}

// quendrel-kb export DIR CSVDIR | import [--strict] CSVDIR DIR: takes a
// knowledge base to CSV files that a spreadsheet program opens, and back.

#include "consoledesktop.h"
#include "knowledgebaseexchange.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

const char kDescription[] =
    "Takes the knowledge base of the screening tool to CSV files for a spreadsheet program, and back.\n"
    "\n"
    "  export DIR CSVDIR   reads DIR/paras.txt and DIR/matrices.txt as the screening tool does and\n"
    "                      writes catalogues.csv and one CSV file per matrix into CSVDIR\n"
    "  import CSVDIR DIR   reads those files back and writes DIR/paras.txt and DIR/matrices.txt\n"
    "\n"
    "A refused input is reported cell by cell (FILE:ROW:COLUMN) on standard error and nothing is\n"
    "written; the exit status is 1. Warnings of the content review do not stop an import unless\n"
    "--strict is given. Usage errors exit with 2.";

const char kUsage[] =
    "usage: quendrel-kb export DIR CSVDIR\n"
    "       quendrel-kb import [--strict] CSVDIR DIR\n"
    "Try 'quendrel-kb --help' for more.\n";

const char kExport[] = "export";
const char kImport[] = "import";
const char kNothingWritten[] = "quendrel-kb: nothing was written";

void printLine(FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

int usageError(const QString &problem)
{
    printLine(stderr, QStringLiteral("quendrel-kb: ") + problem);
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char **argv)
{
#ifdef SIGXFSZ
    // Past a file-size limit a write fails and says so, instead of the
    // signal ending the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendrel-kb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDREL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption strict(QStringLiteral("strict"),
                                    QStringLiteral("import: refuse the files when the content review warns"));
    parser.addOption(strict);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("export or import"),
                                 QStringLiteral("export|import"));
    parser.addPositionalArgument(QStringLiteral("from"), QStringLiteral("DIR to export, CSVDIR to import"),
                                 QStringLiteral("FROM"));
    parser.addPositionalArgument(QStringLiteral("to"), QStringLiteral("CSVDIR to export to, DIR to import to"),
                                 QStringLiteral("TO"));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? kExitDone : kExitRefused;
    }
    if (parser.isSet(version)) {
        printLine(stdout, QStringLiteral("quendrel-kb ") + QCoreApplication::applicationVersion());
        return std::fflush(stdout) == 0 ? kExitDone : kExitRefused;
    }
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 3)
        return usageError(QStringLiteral("a command and two directories are needed"));
    const QString &command = arguments.at(0);
    if (command != QLatin1String(kExport) && command != QLatin1String(kImport))
        return usageError(QStringLiteral("the command is export or import, not ") + command);
    if (command == QLatin1String(kExport) && parser.isSet(strict))
        return usageError(QStringLiteral("--strict applies to import only"));

    ConsoleDesktop desktop(stderr);
    const ExchangeOutcome outcome = command == QLatin1String(kExport)
                                        ? KnowledgeBaseExchange::exportCsv(arguments.at(1), arguments.at(2), desktop)
                                        : KnowledgeBaseExchange::importCsv(arguments.at(1), arguments.at(2),
                                                                           parser.isSet(strict));
    for (const QString &warning : outcome.warnings)
        printLine(stderr, warning);
    for (const QString &error : outcome.errors)
        printLine(stderr, error);
    switch (outcome.result) {
    case ExchangeOutcome::Result::Written:
        return kExitDone;
    case ExchangeOutcome::Result::NothingWritten:
        printLine(stderr, QString::fromLatin1(kNothingWritten));
        break;
    case ExchangeOutcome::Result::PartlyWritten:
        break;
    }
    return kExitRefused;
}

// quendrel-report [--level 1|2] [--project FILE] [--output FILE] [DIR]:
// starts on the knowledge base of DIR as the screening tool does, opens a
// project as Open Project does, and writes the report of the level, byte for
// byte as the tool's report command writes it.

#include "consoledesktop.h"
#include "messages.h"
#include "projectcommands.h"
#include "screeningform.h"
#include "screeningreport.h"
#include "toolstreams.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <optional>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: quendrel-report [--level 1|2] [--project FILE] [--output FILE] [DIR]\n"
    "Loads DIR/paras.txt and DIR/matrices.txt (DIR defaults to the current directory)\n"
    "as the screening tool does at start-up, opens the project FILE when given, and\n"
    "writes the Level 1 (default) or Level 2 report to the output FILE, replacing it\n"
    "only once complete, or to standard output. Exits 1 when the knowledge base or\n"
    "the project cannot be loaded or the report cannot be written, 2 on a usage error.\n";

struct Options {
    bool detailed = false;
    std::optional<QString> project;
    std::optional<QString> output;
    QString directory = QStringLiteral(".");
};

int usageError(const char *problem, const char *argument)
{
    std::fprintf(stderr, "quendrel-report: %s%s\n", problem, argument);
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// The value of an option, given as "--name VALUE" or "--name=VALUE"; null
// when the argument is not that option.
const char *optionValue(const char *name, int argc, char **argv, int &i, bool &missing)
{
    const size_t length = std::strlen(name);
    if (std::strncmp(argv[i], name, length) != 0)
        return nullptr;
    if (argv[i][length] == '=')
        return argv[i] + length + 1;
    if (argv[i][length] != '\0')
        return nullptr;
    if (i + 1 >= argc) {
        missing = true;
        return nullptr;
    }
    return argv[++i];
}

// Fills the options; returns an exit status when the program should stop.
std::optional<int> parse(int argc, char **argv, Options &options)
{
    bool directoryGiven = false;
    bool levelGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                optionsEnded = true;
                continue;
            }
            if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                std::fputs(kUsage, stdout);
                return kExitWritten;
            }
            bool missing = false;
            if (const char *level = optionValue("--level", argc, argv, i, missing)) {
                if (levelGiven)
                    return usageError("the level is given twice", "");
                if (std::strcmp(level, "1") != 0 && std::strcmp(level, "2") != 0)
                    return usageError("the level is 1 or 2, not ", level);
                options.detailed = level[0] == '2';
                levelGiven = true;
            } else if (const char *project = optionValue("--project", argc, argv, i, missing)) {
                if (options.project)
                    return usageError("only one project can be opened", "");
                options.project = QFile::decodeName(project);
            } else if (const char *output = optionValue("--output", argc, argv, i, missing)) {
                if (options.output)
                    return usageError("only one output file can be written", "");
                options.output = QFile::decodeName(output);
            } else if (missing) {
                return usageError("a value is missing after ", arg);
            } else {
                return usageError("unknown option ", arg);
            }
        } else if (!directoryGiven) {
            options.directory = QFile::decodeName(arg);
            directoryGiven = true;
        } else {
            return usageError("only one knowledge-base directory can be given, not also ", arg);
        }
    }
    return std::nullopt;
}

bool writeToStandardOutput(const QByteArray &bytes)
{
#ifdef _WIN32
    // The report's CR LF are its own; a text-mode stream would double the CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return std::fflush(stdout) == 0 && written == static_cast<size_t>(bytes.size());
}

}  // namespace

int main(int argc, char **argv)
{
    ToolStreams::begin();
    Options options;
    if (const std::optional<int> status = parse(argc, argv, options))
        return *status;

    ConsoleDesktop desktop(stderr);
    ScreeningForm form(desktop);
    form.OnInitialUpdate(options.directory);
    // Start-up shows a message only when a knowledge-base file failed to load.
    if (!desktop.messages().isEmpty())
        return kExitFailed;

    if (options.project) {
        ProjectCommands commands(form, desktop);
        if (!commands.OpenProjectFile(*options.project))
            return kExitFailed;
    }

    const QByteArray report = ScreeningReport::build(form.model(), options.detailed);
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

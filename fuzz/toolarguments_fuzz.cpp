// The command lines of quendrel-check, quendrel-report, quendrel-kb and the
// desktop program quendrel. Each line of the input is one argument. Whatever
// the arguments, a tool either runs or ends with its help or version (status
// 0, standard output only) or with a usage error (status 2: the problem and
// the usage on standard error only).

#include "checkarguments.h"
#include "kbarguments.h"
#include "programarguments.h"
#include "reportarguments.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

QStringList argumentsOf(const char *tool, const uint8_t *data, size_t size)
{
    QStringList arguments{QString::fromLatin1(tool)};
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!bytes.isEmpty()) {
        for (const QByteArray &argument : bytes.split('\n'))
            arguments << QFile::decodeName(argument);
    }
    return arguments;
}

void expectWellFormed(const ToolCommandLine::Exit &exit, const char *tool)
{
    const QString name = QString::fromLatin1(tool);
    if (exit.status == ToolCommandLine::kExitHelpOrVersion) {
        const bool help = exit.out.startsWith(QStringLiteral("usage: ") + name);
        const bool version = exit.out.startsWith(name + QLatin1Char(' '));
        if (!(help || version) || !exit.err.isEmpty())
            std::abort();
    } else if (exit.status == ToolCommandLine::kExitUsage) {
        if (!exit.out.isEmpty() || !exit.err.startsWith(name + QStringLiteral(": ")) ||
            !exit.err.contains(QStringLiteral("\nusage: ") + name))
            std::abort();
    } else {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CheckArguments check;
    if (const auto exit = check.parse(argumentsOf("quendrel-check", data, size)))
        expectWellFormed(*exit, "quendrel-check");

    ReportArguments report;
    if (const auto exit = report.parse(argumentsOf("quendrel-report", data, size)))
        expectWellFormed(*exit, "quendrel-report");

    KbArguments kb;
    if (const auto exit = kb.parse(argumentsOf("quendrel-kb", data, size)))
        expectWellFormed(*exit, "quendrel-kb");

    // The program that runs hands Qt its name and Qt's options only.
    ProgramArguments program;
    const QStringList programLine = argumentsOf("quendrel", data, size);
    if (const auto exit = program.parse(programLine))
        expectWellFormed(*exit, "quendrel");
    else if (program.qtArguments.value(0) != programLine.first() || program.qtArguments.size() > programLine.size())
        std::abort();
    return 0;
}

/*
 * Parses the check tool's command line into CheckArguments. It accepts a --json switch and at most
 * one directory. Options are parsed before the positionals are looked at, so a request for help or
 * the version, or a bad option, ends parsing before any field is set.
 */
#include "checkarguments.h"

namespace {

const char kUsage[] = "usage: quendrel-check [--json] [DIR]\n"
                      "Loads DIR/paras.txt and DIR/matrices.txt (DIR defaults to the current directory)\n"
                      "as the screening tool does at start-up, prints its messages and a summary, and\n"
                      "exits 0 when both files loaded, 1 otherwise or when its output could not be\n"
                      "written. --json prints one JSON object instead.\n";

}  // namespace

std::optional<ToolCommandLine::Exit> CheckArguments::parse(const QStringList &arguments)
{
    ToolCommandLine commandLine("quendrel-check", kUsage);
    const QCommandLineOption jsonOption(
        QStringLiteral("json"), QStringLiteral("Print one JSON object: messages, loaded files, names and base cells."));
    commandLine.addOption(jsonOption);
    if (const std::optional<ToolCommandLine::Exit> exit = commandLine.parse(arguments))
        return exit;

    const QStringList positional = commandLine.positionalArguments();
    // With more than one directory, parsing stops before json is set. With none, directory keeps
    // its default "." from the header.
    if (positional.size() > 1)
        return commandLine.usageError(QStringLiteral("only one directory can be checked at a time"));
    json = commandLine.isSet(jsonOption);
    if (!positional.isEmpty())
        directory = positional.first();
    return std::nullopt;
}

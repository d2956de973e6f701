/*
 * Parses the knowledge-base tool's command line into KbArguments. It needs exactly three
 * positional arguments, a command word and then two directories, plus the --strict and --force
 * switches, each of which is allowed with only one of the two commands. Every problem is returned
 * as a usage error from ToolCommandLine. The fields are filled one after another as the checks
 * pass.
 */
#include "kbarguments.h"

namespace {

const char kUsage[] = "usage: quendrel-kb export [--force] DIR CSVDIR\n"
                      "       quendrel-kb import [--strict] CSVDIR DIR\n"
                      "Takes the knowledge base of the screening tool to CSV files for a spreadsheet\n"
                      "program, and back. export reads DIR/paras.txt and DIR/matrices.txt as the\n"
                      "screening tool does and writes catalogues.csv and one CSV file per matrix into\n"
                      "CSVDIR, with a copy of DIR/logo.bmp when there is one; it writes nothing into a\n"
                      "folder that already holds any of these files unless --force is given. import\n"
                      "reads those files back and writes DIR/paras.txt and DIR/matrices.txt, and\n"
                      "DIR/logo.bmp when CSVDIR holds one. A refused input is reported cell by cell\n"
                      "(FILE:ROW:COLUMN) on standard error and nothing is written; the exit status is\n"
                      "1. Warnings of the content review do not stop an import unless --strict is\n"
                      "given. Usage errors exit with 2.\n";

const char kExport[] = "export";
const char kImport[] = "import";

}  // namespace

std::optional<ToolCommandLine::Exit> KbArguments::parse(const QStringList &arguments)
{
    ToolCommandLine commandLine("quendrel-kb", kUsage);
    const QCommandLineOption strictOption(QStringLiteral("strict"),
                                          QStringLiteral("import: refuse the files when the content review warns."));
    commandLine.addOption(strictOption);
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("export: replace the files already in CSVDIR."));
    commandLine.addOption(forceOption);
    if (const std::optional<ToolCommandLine::Exit> exit = commandLine.parse(arguments))
        return exit;

    const QStringList positional = commandLine.positionalArguments();
    // The command word counts among the positionals, so "export DIR CSVDIR" gives three. Two or
    // four positionals are refused before the command is looked at.
    if (positional.size() != 3)
        return commandLine.usageError(QStringLiteral("a command and two directories are needed"));
    const QString &name = positional.at(0);
    if (name != QLatin1String(kExport) && name != QLatin1String(kImport))
        return commandLine.usageError(QStringLiteral("the command is export or import, not ") + name);
    // Any word other than the two was refused above, so anything that is not export is import.
    command = name == QLatin1String(kExport) ? Command::Export : Command::Import;
    strict = commandLine.isSet(strictOption);
    // strict is stored before it is checked, so when this error is returned, command and strict
    // already hold their parsed values.
    if (command == Command::Export && strict)
        return commandLine.usageError(QStringLiteral("--strict applies to import only"));
    force = commandLine.isSet(forceOption);
    // As with --strict, force is assigned before it is checked.
    if (command == Command::Import && force)
        return commandLine.usageError(QStringLiteral("--force applies to export only"));
    // from and to keep the command's own order. For export that is the knowledge-base folder and
    // then the CSV folder. For import it is the reverse.
    from = positional.at(1);
    to = positional.at(2);
    return std::nullopt;
}

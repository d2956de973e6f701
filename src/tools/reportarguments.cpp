/*
 * Turns quendrel-report's command line into the fields of ReportArguments. parse registers the
 * tool's options with a ToolCommandLine and lets it deal with help, version and options it cannot
 * parse. It then checks counts and combinations one at a time and returns the first usage error it
 * finds. Only format and pageSize can already be set when an error is returned; the other fields
 * are filled only after every check has passed.
 */
#include "reportarguments.h"

namespace {

// Shown after the problem on each usage error, and used as the head of the help, which
// ToolCommandLine follows with the list of options.
const char kUsage[] = "usage: quendrel-report [--level 1|2] [--project FILE] [--output FILE] [DIR]\n"
                      "       quendrel-report --explain [--json] [--project FILE] [--output FILE] [DIR]\n"
                      "       quendrel-report --format html|pdf [--page-size A4|Letter] [--project FILE]\n"
                      "                       [--output FILE] [DIR]\n"
                      "Loads DIR/paras.txt and DIR/matrices.txt (DIR defaults to the current directory)\n"
                      "as the screening tool does at start-up, opens the project FILE when given, and\n"
                      "writes the Level 1 (default) or Level 2 report to the output FILE, replacing it\n"
                      "only once complete, or to standard output. Exits 1 when the knowledge base or\n"
                      "the project cannot be loaded or the report cannot be written, 2 on a usage error.\n"
                      "--explain writes why each strategy is or is not suggested instead of the report,\n"
                      "as text like the report's or, with --json, as one JSON object.\n"
                      "--format html or pdf writes the screening report document instead: the result,\n"
                      "why, what the agency decided and an overview, as one HTML file or as a PDF/A\n"
                      "file on A4 or Letter paper (by default the paper of the language settings).\n"
                      "--format text, the default, writes the text report.\n";

}  // namespace

std::optional<ToolCommandLine::Exit> ReportArguments::parse(const QStringList &arguments)
{
    ToolCommandLine commandLine("quendrel-report", kUsage);
    // Options with a value name take a value. explain and json have none, so ToolCommandLine
    // reports "--json=1" as a flag given a value.
    const QCommandLineOption levelOption(QStringLiteral("level"),
                                         QStringLiteral("Level 2 also lists the items linked to each item."),
                                         QStringLiteral("1|2"));
    const QCommandLineOption projectOption(QStringLiteral("project"), QStringLiteral("Open this project file first."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption outputOption(QStringLiteral("output"), QStringLiteral("Write the report to this file."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption explainOption(QStringLiteral("explain"),
                                           QStringLiteral("Write why each strategy is or is not suggested instead."));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("With --explain: write it as one JSON object."));
    const QCommandLineOption formatOption(QStringLiteral("format"),
                                          QStringLiteral("The text report, or the report document as HTML or PDF."),
                                          QStringLiteral("text|html|pdf"));
    const QCommandLineOption pageSizeOption(QStringLiteral("page-size"),
                                            QStringLiteral("With --format pdf: the paper, A4 or Letter."),
                                            QStringLiteral("A4|Letter"));
    // addOption registers each option with the parser and also keeps it for the help text and for
    // explaining parse failures.
    for (const QCommandLineOption &option :
         {levelOption, projectOption, outputOption, explainOption, jsonOption, formatOption, pageSizeOption})
        commandLine.addOption(option);
    if (const std::optional<ToolCommandLine::Exit> exit = commandLine.parse(arguments))
        return exit;

    // values returns every occurrence, because the parser accepts repeats; each single-value
    // option is therefore checked for being given twice.
    const QStringList levels = commandLine.values(levelOption);
    if (levels.size() > 1)
        return commandLine.usageError(QStringLiteral("the level is given twice"));
    // Only the exact strings "1" and "2" pass, so "01" or " 2" is refused with the value quoted.
    if (!levels.isEmpty() && levels.first() != QLatin1String("1") && levels.first() != QLatin1String("2"))
        return commandLine.usageError(QStringLiteral("the level is 1 or 2, not ") + levels.first());
    const QStringList projects = commandLine.values(projectOption);
    if (projects.size() > 1)
        return commandLine.usageError(QStringLiteral("only one project can be opened"));
    const QStringList outputs = commandLine.values(outputOption);
    if (outputs.size() > 1)
        return commandLine.usageError(QStringLiteral("only one output file can be written"));
    // At most one directory is accepted. For "quendrel-report a b" the error ends with "not also
    // b".
    const QStringList positional = commandLine.positionalArguments();
    if (positional.size() > 1)
        return commandLine.usageError(QStringLiteral("only one knowledge-base directory can be given, not also ") +
                                      positional.at(1));

    // --explain replaces the report, so a level means nothing with it; --json only changes how the
    // explanation is written.
    if (commandLine.isSet(explainOption) && !levels.isEmpty())
        return commandLine.usageError(QStringLiteral("--explain writes no report level"));
    if (commandLine.isSet(jsonOption) && !commandLine.isSet(explainOption))
        return commandLine.usageError(QStringLiteral("--json goes with --explain"));

    const QStringList formats = commandLine.values(formatOption);
    if (formats.size() > 1)
        return commandLine.usageError(QStringLiteral("the format is given twice"));
    // value(0, default) gives "text" when --format is absent.
    const QString formatName = formats.value(0, QStringLiteral("text"));
    if (formatName == QLatin1String("html"))
        format = Format::Html;
    else if (formatName == QLatin1String("pdf"))
        format = Format::Pdf;
    else if (formatName != QLatin1String("text"))
        return commandLine.usageError(QStringLiteral("the format is text, html or pdf, not ") + formatName);
    // The size is looked up before the format is checked. "--page-size B5" alone is reported as a
    // wrong size, while "--page-size A4" without --format pdf is reported as a misplaced option.
    const QStringList pageSizes = commandLine.values(pageSizeOption);
    if (pageSizes.size() > 1)
        return commandLine.usageError(QStringLiteral("the page size is given twice"));
    if (!pageSizes.isEmpty()) {
        pageSize = ReportPageSizeNamed(pageSizes.first());
        if (!pageSize)
            return commandLine.usageError(QStringLiteral("the page size is A4 or Letter, not ") + pageSizes.first());
        if (format != Format::Pdf)
            return commandLine.usageError(QStringLiteral("--page-size goes with --format pdf"));
    }
    // Here formatName can only be html or pdf, because text was the only other value let through.
    if (format != Format::Text && commandLine.isSet(explainOption))
        return commandLine.usageError(QStringLiteral("--explain writes text, not ") + formatName);
    if (format != Format::Text && !levels.isEmpty())
        return commandLine.usageError(QStringLiteral("the report document has no level; --level goes with text"));

    // detailed is true only for level 2; with no level, value(0) is empty and the text report is
    // Level 1.
    detailed = levels.value(0) == QLatin1String("2");
    explain = commandLine.isSet(explainOption);
    json = commandLine.isSet(jsonOption);
    if (!projects.isEmpty())
        project = projects.first();
    if (!outputs.isEmpty())
        output = outputs.first();
    // With no positional argument, directory keeps its default ".".
    if (!positional.isEmpty())
        directory = positional.first();
    // No exit: the tool goes on to do its work with the fields filled here.
    return std::nullopt;
}

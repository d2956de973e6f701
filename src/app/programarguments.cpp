/*
 * Reads the desktop program's command line in two passes. A first loop sorts the arguments into
 * Qt's own options, kept in qtArguments for the application object, and the rest. A
 * ToolCommandLine parser then reads the rest for --knowledge-base, --no-recovery and at most one
 * project. Help, version or any wrong argument come back as an Exit; otherwise the fields are
 * filled and nothing is returned.
 */
#include "programarguments.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

const char kUsage[] = "usage: quendrel [--knowledge-base DIR] [PROJECT]\n"
                      "       quendrel --no-recovery [--knowledge-base DIR] [PROJECT]\n"
                      "Starts the screening tool on the knowledge base of DIR (paras.txt, matrices.txt\n"
                      "and logo.bmp; DIR defaults to the current directory or, where that holds\n"
                      "neither file, to the knowledge base installed with the program) and, after the\n"
                      "welcome dialog, opens the project file PROJECT as Open Project does. A screening\n"
                      "left unsaved by a run that ended unexpectedly is offered for restoring first,\n"
                      "unless --no-recovery is given. The options that every Qt program takes, such as\n"
                      "-platform and -style, are passed on to Qt.\n";

// Qt's own options of a widgets program, by name, with whether each takes a
// value; Qt takes them with one dash or two.
struct QtOption {
    const char *name;
    // When true and the argument has no '=', the next argument is the value and also goes to Qt.
    bool takesValue;
};
// Matched by exact, case-sensitive name against the argument with its dashes and any value
// removed.
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// The Qt option an argument names ("-style", "--style=fusion"), if any.
const QtOption *qtOption(const QString &argument)
{
    // An argument without a leading dash is never a Qt option; a lone '-' passes this test but its
    // empty name matches no entry.
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--"))
        return nullptr;
    // Both '--style=fusion' and '-style' come down to the name 'style': up to two dashes are
    // dropped, then everything from the first '='.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    name = name.section(QLatin1Char('='), 0, 0);
    const auto found = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                    [&](const QtOption &option) { return name == QLatin1String(option.name); });
    return found == std::end(kQtOptions) ? nullptr : found;
}

}  // namespace

// Returns nullopt on success. knowledgeBase, knowledgeBaseGiven and project are set only when
// given and are not reset, while qtArguments and offerRecovery are rebuilt on every call.
std::optional<ToolCommandLine::Exit> ProgramArguments::parse(const QStringList &arguments)
{
    ToolCommandLine commandLine("quendrel", kUsage);
    const QCommandLineOption knowledgeBaseOption(
        QStringLiteral("knowledge-base"),
        QStringLiteral("Read paras.txt, matrices.txt and logo.bmp from DIR instead of the current directory."),
        QStringLiteral("DIR"));
    commandLine.addOption(knowledgeBaseOption);
    const QCommandLineOption noRecoveryOption(
        QStringLiteral("no-recovery"),
        QStringLiteral("Start without looking for screenings left unsaved by runs that ended unexpectedly."));
    commandLine.addOption(noRecoveryOption);

    // Qt's options go to Qt, ours to the parser; after "--" everything is ours.
    QStringList ours;
    qtArguments.clear();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // The program's name starts both lists.
        if (i == 0) {
            ours << argument;
            qtArguments << argument;
            continue;
        }
        // The '--' itself goes on to the parser, and nothing after it reaches Qt, so a project
        // named '-style' can follow it.
        if (argument == QLatin1String("--")) {
            ours << arguments.mid(i);
            break;
        }
        // A folder of ours may look like an option of Qt's.
        if (argument == QLatin1String("--knowledge-base") && i + 1 < arguments.size()) {
            // Taken before the Qt check, so in '--knowledge-base -style' the folder is '-style'.
            // '--knowledge-base=DIR' matches no Qt entry and stays ours anyway.
            ours << argument << arguments[++i];
            continue;
        }
        const QtOption *option = qtOption(argument);
        if (!option) {
            ours << argument;
            continue;
        }
        qtArguments << argument;
        // '-style fusion' sends both arguments to Qt; '-style=fusion' is complete in one argument;
        // '-reverse' never takes a value.
        if (option->takesValue && !argument.contains(QLatin1Char('='))) {
            // A value-taking Qt option given last is a usage error here, before the parser runs,
            // even if --help is also given.
            if (i + 1 == arguments.size())
                return commandLine.usageError(QStringLiteral("a value is missing after ") + argument);
            qtArguments << arguments[++i];
        }
    }
    // Empty only when the argument list itself was empty.
    if (qtArguments.isEmpty())
        qtArguments << QStringLiteral("quendrel");

    // Help, version or a parser error end the call here, before any field below is set.
    if (const std::optional<ToolCommandLine::Exit> exit = commandLine.parse(ours))
        return exit;

    const QStringList folders = commandLine.values(knowledgeBaseOption);
    // A repeated --knowledge-base is refused, not resolved to the last one.
    if (folders.size() > 1)
        return commandLine.usageError(QStringLiteral("only one knowledge-base folder can be given"));
    if (!folders.isEmpty()) {
        // Must already be a directory; the path is kept as given, not made absolute.
        if (!QFileInfo(folders.first()).isDir())
            return commandLine.usageError(QStringLiteral("no knowledge-base folder ") + folders.first());
        knowledgeBase = folders.first();
        knowledgeBaseGiven = true;
    }
    offerRecovery = !commandLine.isSet(noRecoveryOption);
    const QStringList positional = commandLine.positionalArguments();
    if (positional.size() > 1)
        return commandLine.usageError(QStringLiteral("only one project can be opened"));
    if (!positional.isEmpty())
        project = QFileInfo(positional.first()).absoluteFilePath();
    return std::nullopt;
}

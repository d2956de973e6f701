/*
 * Wraps a QCommandLineParser for the tools. The constructor adds -h/--help and --version, and
 * addOption registers each tool option and keeps it for the help text and for explaining parse
 * failures. parse must run before isSet, values or positionalArguments are read. It returns an
 * Exit for help, version or any failure, and turns the parser's failure into a message that names
 * the option. finish prints an Exit's texts and gives its status.
 */
#include "toolcommandline.h"

#include "projectinfo.h"
#include "toolplatform.h"
#include "toolstreams.h"

#include <algorithm>
#include <cstdio>

namespace {

// A one-letter name gets one dash and a longer name gets two: "h" becomes "-h" and "help" becomes
// "--help".
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// For example "--level 1|2" for an option with a value name, or "-h, --help" for the help.
QString shownNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << dashed(name);
    QString shown = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        shown += QLatin1Char(' ') + option.valueName();
    return shown;
}

}  // namespace

ToolCommandLine::ToolCommandLine(const char *toolName, const char *usage)
    : m_toolName(QString::fromLatin1(toolName)),
      m_usage(QString::fromLatin1(usage)),
      m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")),
      m_version(QStringLiteral("version"), QStringLiteral("Show the version and exit."))
{
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
}

void ToolCommandLine::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
    m_options << option;
}

std::optional<ToolCommandLine::Exit> ToolCommandLine::parse(const QStringList &givenArguments)
{
    // A program can be started with no arguments at all, not even its name.
    QStringList arguments = givenArguments;
    // QCommandLineParser treats the first argument as the program's name and skips it, so an empty
    // list gets the tool's name in that place.
    if (arguments.isEmpty())
        arguments << m_toolName;
    if (!m_parser.parse(arguments)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        // Only the first unknown name is reported, with its dashes put back.
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("unknown option ") + dashed(unknown.first()));
        // Otherwise the parser stopped at an option that ends the line
        // without its value, or at a value given to an option that takes none.
        if (takesValue(arguments.last()))
            return usageError(QStringLiteral("a value is missing after ") + arguments.last());
        // A value option left at the very end was checked just above; this check catches
        // "--json=1" and names "--json".
        const QString flag = flagGivenAValue(arguments);
        if (!flag.isEmpty())
            return usageError(flag + QStringLiteral(" takes no value"));
        // Any other failure is reported in the parser's own words.
        return usageError(m_parser.errorText());
    }
    // Help is checked before version, so when both are given only the help is printed; both go to
    // standard output with status 0.
    if (m_parser.isSet(m_help))
        return Exit{kExitHelpOrVersion, helpText(), QString()};
    if (m_parser.isSet(m_version)) {
        const QString version = m_toolName + QLatin1Char(' ') + QLatin1String(ProjectInfo::kVersion);
        return Exit{kExitHelpOrVersion, version + QLatin1Char('\n'), QString()};
    }
    return std::nullopt;
}

ToolCommandLine::Exit ToolCommandLine::usageError(const QString &problem) const
{
    return Exit{kExitUsage, QString(), m_toolName + QStringLiteral(": ") + problem + QLatin1Char('\n') + m_usage};
}

// Matches only the "--name" form with the exact name, so "-x" and "--name=value" give false. Help
// and version take no value and are left out of m_options.
bool ToolCommandLine::takesValue(const QString &argument) const
{
    if (!argument.startsWith(QStringLiteral("--")))
        return false;
    const QString name = argument.mid(2);
    return std::any_of(m_options.cbegin(), m_options.cend(), [&](const QCommandLineOption &option) {
        return !option.valueName().isEmpty() && option.names().contains(name);
    });
}

QString ToolCommandLine::flagGivenAValue(const QStringList &arguments) const
{
    QList<QCommandLineOption> flags = m_options;
    flags << m_help << m_version;
    // Skips the program's name and stops at "--", because everything after it is positional.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // Only "--name=value" forms are examined; a one-dash form is skipped.
        if (!argument.startsWith(QStringLiteral("--")) || equals < 0)
            continue;
        const QString name = argument.mid(2, equals - 2);
        for (const QCommandLineOption &flag : flags) {
            if (flag.valueName().isEmpty() && flag.names().contains(name))
                return dashed(name);
        }
    }
    return QString();
}

QString ToolCommandLine::helpText() const
{
    QList<QCommandLineOption> options = m_options;
    options << m_help << m_version;
    // width is the longest shown name. Each name is padded to width + 2, so every description
    // starts two columns after the longest one.
    qsizetype width = 0;
    for (const QCommandLineOption &option : options)
        width = std::max(width, shownNames(option).size());

    QString text = m_usage + QStringLiteral("\nOptions:\n");
    for (const QCommandLineOption &option : options)
        text += QStringLiteral("  ") + shownNames(option).leftJustified(width + 2) + option.description() +
                QLatin1Char('\n');
    return text;
}

QStringList ToolCommandLine::arguments(int argc, char **argv)
{
    return ToolPlatform::arguments(argc, argv);
}

int ToolCommandLine::finish(const Exit &exit)
{
    // stdout is flushed before the status is returned, so the help or version text is on its way
    // before the tool ends.
    ToolStreams::print(stdout, exit.out);
    ToolStreams::print(stderr, exit.err);
    std::fflush(stdout);
    return exit.status;
}

#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of a tool: its own options and positional arguments, plus
// --help and --version. A usage error names the problem, shows the usage on
// standard error and ends the tool with status 2.
class ToolCommandLine
{
public:
    static constexpr int kExitHelpOrVersion = 0;
    static constexpr int kExitUsage = 2;

    // How a tool ends without doing its work: what it prints on standard
    // output and standard error, and its exit status.
    struct Exit {
        int status;
        QString out;
        QString err;
    };

    // usage: the synopsis and a paragraph on what the tool does; the help
    // adds the list of options.
    ToolCommandLine(const char *toolName, const char *usage);

    void addOption(const QCommandLineOption &option);

    // Reads the arguments, the program's name first. Returns how to end when
    // they ask for the help or the version or are not understood; otherwise
    // the tool reads what they gave and checks the values.
    std::optional<Exit> parse(const QStringList &arguments);

    bool isSet(const QCommandLineOption &option) const { return m_parser.isSet(option); }
    QStringList values(const QCommandLineOption &option) const { return m_parser.values(option); }
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }

    Exit usageError(const QString &problem) const;

    // main's arguments as the system gave them (see ToolPlatform).
    static QStringList arguments(int argc, char **argv);
    // Prints the texts of an end and returns its status.
    static int finish(const Exit &exit);

private:
    bool takesValue(const QString &argument) const;
    // The first option that takes no value but was given one ("--json=1").
    QString flagGivenAValue(const QStringList &arguments) const;
    QString helpText() const;

    QString m_toolName;
    QString m_usage;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};

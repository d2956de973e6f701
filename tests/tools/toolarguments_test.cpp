// The tools' command lines read without running the tools: what each
// command line asks for, and how a tool ends when it asks for help, the
// version, or is wrong.

#include "checkarguments.h"
#include "kbarguments.h"
#include "programarguments.h"
#include "reportarguments.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Describes how a tool is expected to end: its exit status and the first line it prints.
struct Ending {
    int status;
    // The first line the tool prints: on standard output for help and
    // version, on standard error for a usage error.
    QString firstLine;
};

// Puts the tool's name first, where a real command line has the program name.
QStringList commandLine(const char *tool, const QStringList &arguments)
{
    return QStringList{QString::fromLatin1(tool)} + arguments;
}

// Returns the text before the first '\n', or the whole text when there is none.
QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0);
}

// Checks how a tool ended against the expected ending, including that the
// usage follows every usage error and that nothing goes to the wrong stream.
void expectEnding(const std::optional<ToolCommandLine::Exit> &exit, const Ending &expected, const char *tool)
{
    // A command line that ends the tool yields an Exit; without one the tool would go on to run.
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->status, expected.status);
    const QString usage = QStringLiteral("usage: ") + QLatin1String(tool);
    // On a usage error, standard output stays empty, the first line of standard error is the
    // message, and the usage starts on the next line. Help and version print to standard output
    // and leave standard error empty.
    if (expected.status == ToolCommandLine::kExitUsage) {
        EXPECT_TRUE(exit->out.isEmpty());
        EXPECT_EQ(firstLine(exit->err), expected.firstLine);
        EXPECT_TRUE(exit->err.section(QLatin1Char('\n'), 1).startsWith(usage)) << exit->err.toStdString();
    } else {
        EXPECT_TRUE(exit->err.isEmpty());
        EXPECT_EQ(firstLine(exit->out), expected.firstLine);
    }
}

// Adjacent string literals join at compile time, giving a space followed by QUENDREL_VERSION,
// which is appended to each tool name for the expected --version line.
const QString kVersionLine = QStringLiteral(" " QUENDREL_VERSION);

}  // namespace

// These command lines parse into settings instead of ending the tool.
TEST(CheckArgumentsTest, CommandLinesThatRun)
{
    struct Case {
        QStringList arguments;
        bool json;
        QString directory;
    };
    // With no directory the check reads ".". --json may come before or after the directory, and a
    // lone "-" is a directory, not an option. After "--", even "--json" is taken as the directory.
    const Case cases[] = {
        {{}, false, QStringLiteral(".")},
        {{QStringLiteral("--json"), QStringLiteral("kb")}, true, QStringLiteral("kb")},
        {{QStringLiteral("kb"), QStringLiteral("--json")}, true, QStringLiteral("kb")},
        {{QStringLiteral("-")}, false, QStringLiteral("-")},
        // After "--" a directory may begin with dashes.
        {{QStringLiteral("--"), QStringLiteral("--json")}, false, QStringLiteral("--json")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        CheckArguments arguments;
        // No Exit means the command line runs; only then are the parsed fields compared.
        ASSERT_FALSE(arguments.parse(commandLine("quendrel-check", c.arguments)).has_value());
        EXPECT_EQ(arguments.json, c.json);
        EXPECT_EQ(arguments.directory, c.directory);
    }
}

// These command lines end the check tool before it runs, with help, the version or a usage error.
TEST(CheckArgumentsTest, CommandLinesThatEnd)
{
    struct Case {
        QStringList arguments;
        Ending ending;
    };
    // -h still gives help when a directory follows it, and "--frobnicate --help" ends as a usage
    // error rather than with help. Both --json and --help reject a "=value".
    const Case cases[] = {
        {{QStringLiteral("--help")}, {0, QStringLiteral("usage: quendrel-check [--json] [DIR]")}},
        {{QStringLiteral("-h"), QStringLiteral("kb")}, {0, QStringLiteral("usage: quendrel-check [--json] [DIR]")}},
        {{QStringLiteral("--version")}, {0, QStringLiteral("quendrel-check") + kVersionLine}},
        {{QStringLiteral("--frobnicate")}, {2, QStringLiteral("quendrel-check: unknown option --frobnicate")}},
        {{QStringLiteral("--frobnicate"), QStringLiteral("--help")},
         {2, QStringLiteral("quendrel-check: unknown option --frobnicate")}},
        {{QStringLiteral("a"), QStringLiteral("b")},
         {2, QStringLiteral("quendrel-check: only one directory can be checked at a time")}},
        // A value where none belongs.
        {{QStringLiteral("--json=yes")}, {2, QStringLiteral("quendrel-check: --json takes no value")}},
        {{QStringLiteral("kb"), QStringLiteral("--help=1")},
         {2, QStringLiteral("quendrel-check: --help takes no value")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        CheckArguments arguments;
        expectEnding(arguments.parse(commandLine("quendrel-check", c.arguments)), c.ending, "quendrel-check");
    }
}

TEST(ReportArgumentsTest, CommandLinesThatRun)
{
    struct Case {
        QStringList arguments;
        bool detailed;
        std::optional<QString> project;
        std::optional<QString> output;
        QString directory;
        bool explain = false;
        bool json = false;
    };
    // The defaults are level 1 (detailed false), no project, no output and directory ".". Values
    // may be joined (--level=1, --project=a b.dtt) or separate. A separate value is taken even
    // when it looks like an option, as "--project --level" shows.
    const Case cases[] = {
        {{}, false, std::nullopt, std::nullopt, QStringLiteral(".")},
        {{QStringLiteral("--level"), QStringLiteral("2"), QStringLiteral("kb")},
         true,
         std::nullopt,
         std::nullopt,
         QStringLiteral("kb")},
        {{QStringLiteral("kb"), QStringLiteral("--level=1"), QStringLiteral("--project=a b.dtt"),
          QStringLiteral("--output"), QStringLiteral("out.txt")},
         false,
         QStringLiteral("a b.dtt"),
         QStringLiteral("out.txt"),
         QStringLiteral("kb")},
        // A value is taken as it stands, dashes or not.
        {{QStringLiteral("--project"), QStringLiteral("--level")},
         false,
         QStringLiteral("--level"),
         std::nullopt,
         QStringLiteral(".")},
        {{QStringLiteral("--output=")}, false, std::nullopt, QString(), QStringLiteral(".")},
        {{QStringLiteral("--"), QStringLiteral("--level")},
         false,
         std::nullopt,
         std::nullopt,
         QStringLiteral("--level")},
        {{QStringLiteral("--explain"), QStringLiteral("kb")},
         false,
         std::nullopt,
         std::nullopt,
         QStringLiteral("kb"),
         true},
        {{QStringLiteral("--json"), QStringLiteral("--output=e.json"), QStringLiteral("--explain")},
         false,
         std::nullopt,
         QStringLiteral("e.json"),
         QStringLiteral("."),
         true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        ReportArguments arguments;
        ASSERT_FALSE(arguments.parse(commandLine("quendrel-report", c.arguments)).has_value());
        // "--output=" yields an output that is present but empty, which differs from nullopt, the
        // absent output.
        EXPECT_EQ(arguments.detailed, c.detailed);
        EXPECT_EQ(arguments.explain, c.explain);
        EXPECT_EQ(arguments.json, c.json);
        EXPECT_EQ(arguments.project, c.project);
        EXPECT_EQ(arguments.output, c.output);
        EXPECT_EQ(arguments.directory, c.directory);
    }
}

// Format and page size are parsed here together with the level they may accompany.
TEST(ReportArgumentsTest, FormatsAndPaper)
{
    using Format = ReportArguments::Format;
    struct Case {
        QStringList arguments;
        Format format;
        std::optional<ReportPageSize> pageSize;
        bool detailed = false;
    };
    // Text is the default format and leaves the page size unset. --level=2 is accepted with text.
    // The page size may come before --format, and lower-case "a4" is read as A4.
    const Case cases[] = {
        {{}, Format::Text, std::nullopt},
        {{QStringLiteral("--format"), QStringLiteral("text"), QStringLiteral("--level=2")},
         Format::Text,
         std::nullopt,
         true},
        {{QStringLiteral("--format=html"), QStringLiteral("kb")}, Format::Html, std::nullopt},
        {{QStringLiteral("--format=pdf")}, Format::Pdf, std::nullopt},
        {{QStringLiteral("--page-size"), QStringLiteral("Letter"), QStringLiteral("--format"), QStringLiteral("pdf")},
         Format::Pdf,
         ReportPageSize::Letter},
        {{QStringLiteral("--format=pdf"), QStringLiteral("--page-size=a4")}, Format::Pdf, ReportPageSize::A4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        ReportArguments arguments;
        ASSERT_FALSE(arguments.parse(commandLine("quendrel-report", c.arguments)).has_value());
        EXPECT_EQ(arguments.format, c.format);
        EXPECT_EQ(arguments.pageSize, c.pageSize);
        EXPECT_EQ(arguments.detailed, c.detailed);
    }
}

TEST(ReportArgumentsTest, CommandLinesThatEnd)
{
    // Help's first line lists only the level, project and output options; the full option list is
    // checked in HelpListsEveryOption.
    const QString usage = QStringLiteral("usage: quendrel-report [--level 1|2] [--project FILE] [--output FILE] [DIR]");
    struct Case {
        QStringList arguments;
        Ending ending;
    };
    // "--level=" reports the empty value after "not ". A repeated level is rejected even when both
    // give 1, and "--bogus=1" is reported without its value. "-level" is reported as "-l", by its
    // first letter. Also rejected: --explain with a level, --json without --explain, --page-size
    // without --format pdf, html with --explain, and pdf with a level.
    const Case cases[] = {
        {{QStringLiteral("--help")}, {0, usage}},
        {{QStringLiteral("--level"), QStringLiteral("2"), QStringLiteral("-h")}, {0, usage}},
        {{QStringLiteral("--version")}, {0, QStringLiteral("quendrel-report") + kVersionLine}},
        {{QStringLiteral("--level"), QStringLiteral("3")},
         {2, QStringLiteral("quendrel-report: the level is 1 or 2, not 3")}},
        {{QStringLiteral("--level=")}, {2, QStringLiteral("quendrel-report: the level is 1 or 2, not ")}},
        {{QStringLiteral("--level")}, {2, QStringLiteral("quendrel-report: a value is missing after --level")}},
        {{QStringLiteral("kb"), QStringLiteral("--output")},
         {2, QStringLiteral("quendrel-report: a value is missing after --output")}},
        {{QStringLiteral("--level"), QStringLiteral("1"), QStringLiteral("--level=1")},
         {2, QStringLiteral("quendrel-report: the level is given twice")}},
        {{QStringLiteral("--project"), QStringLiteral("a"), QStringLiteral("--project"), QStringLiteral("b")},
         {2, QStringLiteral("quendrel-report: only one project can be opened")}},
        {{QStringLiteral("--output=a"), QStringLiteral("--output=b")},
         {2, QStringLiteral("quendrel-report: only one output file can be written")}},
        {{QStringLiteral("--bogus=1")}, {2, QStringLiteral("quendrel-report: unknown option --bogus")}},
        {{QStringLiteral("-x")}, {2, QStringLiteral("quendrel-report: unknown option -x")}},
        {{QStringLiteral("-level"), QStringLiteral("2")}, {2, QStringLiteral("quendrel-report: unknown option -l")}},
        {{QStringLiteral("a"), QStringLiteral("b")},
         {2, QStringLiteral("quendrel-report: only one knowledge-base directory can be given, not also b")}},
        {{QStringLiteral("--explain"), QStringLiteral("--level=2")},
         {2, QStringLiteral("quendrel-report: --explain writes no report level")}},
        {{QStringLiteral("--json")}, {2, QStringLiteral("quendrel-report: --json goes with --explain")}},
        {{QStringLiteral("--explain"), QStringLiteral("--json=1")},
         {2, QStringLiteral("quendrel-report: --json takes no value")}},
        {{QStringLiteral("--format"), QStringLiteral("docx")},
         {2, QStringLiteral("quendrel-report: the format is text, html or pdf, not docx")}},
        {{QStringLiteral("--format=pdf"), QStringLiteral("--format=html")},
         {2, QStringLiteral("quendrel-report: the format is given twice")}},
        {{QStringLiteral("--format=pdf"), QStringLiteral("--page-size"), QStringLiteral("A3")},
         {2, QStringLiteral("quendrel-report: the page size is A4 or Letter, not A3")}},
        {{QStringLiteral("--format=pdf"), QStringLiteral("--page-size=A4"), QStringLiteral("--page-size=A4")},
         {2, QStringLiteral("quendrel-report: the page size is given twice")}},
        {{QStringLiteral("--page-size=A4")},
         {2, QStringLiteral("quendrel-report: --page-size goes with --format pdf")}},
        {{QStringLiteral("--format=html"), QStringLiteral("--page-size=Letter")},
         {2, QStringLiteral("quendrel-report: --page-size goes with --format pdf")}},
        {{QStringLiteral("--format=html"), QStringLiteral("--explain")},
         {2, QStringLiteral("quendrel-report: --explain writes text, not html")}},
        {{QStringLiteral("--format=pdf"), QStringLiteral("--level=2")},
         {2, QStringLiteral("quendrel-report: the report document has no level; --level goes with text")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        ReportArguments arguments;
        expectEnding(arguments.parse(commandLine("quendrel-report", c.arguments)), c.ending, "quendrel-report");
    }
}

TEST(KbArgumentsTest, CommandLinesThatRun)
{
    struct Case {
        QStringList arguments;
        KbArguments::Command command;
        bool strict;
        bool force;
        QString from;
        QString to;
    };
    // --strict and --force may stand anywhere among the positionals; after "--" a name starting
    // with a dash is a directory.
    const Case cases[] = {
        {{QStringLiteral("export"), QStringLiteral("kb"), QStringLiteral("sheets")},
         KbArguments::Command::Export,
         false,
         false,
         QStringLiteral("kb"),
         QStringLiteral("sheets")},
        {{QStringLiteral("export"), QStringLiteral("kb"), QStringLiteral("sheets"), QStringLiteral("--force")},
         KbArguments::Command::Export,
         false,
         true,
         QStringLiteral("kb"),
         QStringLiteral("sheets")},
        {{QStringLiteral("import"), QStringLiteral("sheets"), QStringLiteral("--strict"), QStringLiteral("kb")},
         KbArguments::Command::Import,
         true,
         false,
         QStringLiteral("sheets"),
         QStringLiteral("kb")},
        {{QStringLiteral("import"), QStringLiteral("--"), QStringLiteral("-sheets"), QStringLiteral("kb")},
         KbArguments::Command::Import,
         false,
         false,
         QStringLiteral("-sheets"),
         QStringLiteral("kb")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        KbArguments arguments;
        ASSERT_FALSE(arguments.parse(commandLine("quendrel-kb", c.arguments)).has_value());
        EXPECT_EQ(arguments.command, c.command);
        EXPECT_EQ(arguments.strict, c.strict);
        EXPECT_EQ(arguments.force, c.force);
        EXPECT_EQ(arguments.from, c.from);
        EXPECT_EQ(arguments.to, c.to);
    }
}

TEST(KbArgumentsTest, CommandLinesThatEnd)
{
    // Help's first line shows only the export form.
    const QString usage = QStringLiteral("usage: quendrel-kb export [--force] DIR CSVDIR");
    const QString needed = QStringLiteral("quendrel-kb: a command and two directories are needed");
    struct Case {
        QStringList arguments;
        Ending ending;
    };
    // The command and two directories are required: zero, one or three positionals all give the
    // same message. An unknown command is rejected, as are --strict with export and --force with
    // import. An unknown option is reported even when the rest of the line is valid.
    const Case cases[] = {
        {{QStringLiteral("--help")}, {0, usage}},
        {{QStringLiteral("--version")}, {0, QStringLiteral("quendrel-kb") + kVersionLine}},
        {{}, {2, needed}},
        {{QStringLiteral("export"), QStringLiteral("a")}, {2, needed}},
        {{QStringLiteral("export"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {2, needed}},
        {{QStringLiteral("convert"), QStringLiteral("a"), QStringLiteral("b")},
         {2, QStringLiteral("quendrel-kb: the command is export or import, not convert")}},
        {{QStringLiteral("export"), QStringLiteral("--strict"), QStringLiteral("a"), QStringLiteral("b")},
         {2, QStringLiteral("quendrel-kb: --strict applies to import only")}},
        {{QStringLiteral("import"), QStringLiteral("--force"), QStringLiteral("a"), QStringLiteral("b")},
         {2, QStringLiteral("quendrel-kb: --force applies to export only")}},
        {{QStringLiteral("--frobnicate"), QStringLiteral("import"), QStringLiteral("a"), QStringLiteral("b")},
         {2, QStringLiteral("quendrel-kb: unknown option --frobnicate")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        KbArguments arguments;
        expectEnding(arguments.parse(commandLine("quendrel-kb", c.arguments)), c.ending, "quendrel-kb");
    }
}

TEST(ProgramArgumentsTest, CommandLinesThatRun)
{
    // The project path is made absolute against the current directory, while the knowledge base is
    // kept as given, "." included.
    const QString here = QDir::currentPath();
    const QString absolute = QDir(here).filePath(QStringLiteral("a b.dtt"));
    struct Case {
        QStringList arguments;
        QString knowledgeBase;
        std::optional<QString> project;
        QStringList qtArguments;  // after the program's name
        bool offerRecovery;
    };
    // The defaults are knowledge base ".", no project, no Qt arguments and recovery offered.
    // --no-recovery turns recovery off. Qt options such as -platform, -session, --style=fusion and
    // -reverse pass to Qt in order with their values, and are not taken as a project.
    const Case cases[] = {
        {{}, QStringLiteral("."), std::nullopt, {}, true},
        {{QStringLiteral("--no-recovery")}, QStringLiteral("."), std::nullopt, {}, false},
        {{QStringLiteral("a b.dtt"), QStringLiteral("--no-recovery"), QStringLiteral("-platform"),
          QStringLiteral("offscreen")},
         QStringLiteral("."),
         absolute,
         {QStringLiteral("-platform"), QStringLiteral("offscreen")},
         false},
        {{QStringLiteral("--"), QStringLiteral("--no-recovery")},
         QStringLiteral("."),
         QDir(here).filePath("--no-recovery"),
         {},
         true},
        {{QStringLiteral("a b.dtt")}, QStringLiteral("."), absolute, {}, true},
        {{QStringLiteral("--knowledge-base"), QStringLiteral("."), absolute}, QStringLiteral("."), absolute, {}, true},
        {{QStringLiteral("--knowledge-base=") + here, QDir(here).filePath(QStringLiteral("p.dtt"))},
         here,
         QDir(here).filePath(QStringLiteral("p.dtt")),
         {},
         true},
        // Qt's own options go to Qt as given, with one dash or two.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("a b.dtt"),
          QStringLiteral("--style=fusion"), QStringLiteral("-reverse")},
         QStringLiteral("."),
         absolute,
         {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--style=fusion"),
          QStringLiteral("-reverse")},
         true},
        {{QStringLiteral("-session"), QStringLiteral("1234_5")},
         QStringLiteral("."),
         std::nullopt,
         {QStringLiteral("-session"), QStringLiteral("1234_5")},
         true},
        // After "--" a project may be named like an option, Qt's or ours.
        {{QStringLiteral("--"), QStringLiteral("-style")},
         QStringLiteral("."),
         QDir(here).filePath("-style"),
         {},
         true},
        {{QStringLiteral("--"), QStringLiteral("--help")},
         QStringLiteral("."),
         QDir(here).filePath("--help"),
         {},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        ProgramArguments arguments;
        ASSERT_FALSE(arguments.parse(commandLine("quendrel", c.arguments)).has_value());
        EXPECT_EQ(arguments.knowledgeBase, c.knowledgeBase);
        EXPECT_EQ(arguments.project, c.project);
        // qtArguments begin with the program's name in each case, followed by the Qt options.
        EXPECT_EQ(arguments.qtArguments, QStringList{QStringLiteral("quendrel")} + c.qtArguments);
        EXPECT_EQ(arguments.offerRecovery, c.offerRecovery);
    }
}

TEST(ProgramArgumentsTest, CommandLinesThatEnd)
{
    const QString usage = QStringLiteral("usage: quendrel [--knowledge-base DIR] [PROJECT]");
    struct Case {
        QStringList arguments;
        Ending ending;
    };
    // A second project, a missing value and a repeated knowledge base are usage errors, as is a
    // value on --version or --no-recovery. The --knowledge-base folder must exist when the line is
    // parsed. -platform at the end is reported as missing its value, like the program's own
    // options.
    const Case cases[] = {
        {{QStringLiteral("--help")}, {0, usage}},
        {{QStringLiteral("screening.dtt"), QStringLiteral("-h")}, {0, usage}},
        {{QStringLiteral("--version")}, {0, QStringLiteral("quendrel") + kVersionLine}},
        {{QStringLiteral("--frobnicate")}, {2, QStringLiteral("quendrel: unknown option --frobnicate")}},
        {{QStringLiteral("-x")}, {2, QStringLiteral("quendrel: unknown option -x")}},
        {{QStringLiteral("a.dtt"), QStringLiteral("b.dtt")},
         {2, QStringLiteral("quendrel: only one project can be opened")}},
        {{QStringLiteral("--knowledge-base")},
         {2, QStringLiteral("quendrel: a value is missing after --knowledge-base")}},
        {{QStringLiteral("--knowledge-base"), QStringLiteral("no such folder")},
         {2, QStringLiteral("quendrel: no knowledge-base folder no such folder")}},
        {{QStringLiteral("--knowledge-base=."), QStringLiteral("--knowledge-base=.")},
         {2, QStringLiteral("quendrel: only one knowledge-base folder can be given")}},
        {{QStringLiteral("--version=2")}, {2, QStringLiteral("quendrel: --version takes no value")}},
        {{QStringLiteral("--no-recovery=yes")}, {2, QStringLiteral("quendrel: --no-recovery takes no value")}},
        {{QStringLiteral("a.dtt"), QStringLiteral("-platform")},
         {2, QStringLiteral("quendrel: a value is missing after -platform")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        ProgramArguments arguments;
        expectEnding(arguments.parse(commandLine("quendrel", c.arguments)), c.ending, "quendrel");
    }
}

TEST(ToolArgumentsTest, HelpListsEveryOption)
{
    struct Case {
        const char *tool;
        // Plain function pointers fit because the lambdas capture nothing; each call builds a
        // fresh parser.
        std::optional<ToolCommandLine::Exit> (*parse)(const QStringList &);
        QStringList options;
    };
    // Each tool's own options are written as help shows them, value placeholders included; -h,
    // --help and --version are added for every tool below.
    const Case cases[] = {
        {"quendrel-check", [](const QStringList &a) { return CheckArguments().parse(a); }, {QStringLiteral("--json")}},
        {"quendrel-report",
         [](const QStringList &a) { return ReportArguments().parse(a); },
         {QStringLiteral("--level 1|2"), QStringLiteral("--project FILE"), QStringLiteral("--output FILE"),
          QStringLiteral("--explain"), QStringLiteral("--json"), QStringLiteral("--format text|html|pdf"),
          QStringLiteral("--page-size A4|Letter")}},
        {"quendrel-kb",
         [](const QStringList &a) { return KbArguments().parse(a); },
         {QStringLiteral("--strict"), QStringLiteral("--force")}},
        {"quendrel",
         [](const QStringList &a) { return ProgramArguments().parse(a); },
         {QStringLiteral("--knowledge-base DIR"), QStringLiteral("--no-recovery")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        // Help is asked for alone, so an Exit must come back.
        const auto exit = c.parse(commandLine(c.tool, {QStringLiteral("--help")}));
        ASSERT_TRUE(exit.has_value());
        // Only the text after the "Options:" heading is searched, so matches in the usage line do
        // not count.
        const QString options = exit->out.section(QStringLiteral("\nOptions:\n"), 1);
        // Each option must be preceded by two spaces and followed by a space, so a name cannot
        // match as the start of a longer one.
        for (const QString &option : c.options + QStringList{QStringLiteral("-h, --help"), QStringLiteral("--version")})
            EXPECT_TRUE(options.contains(QStringLiteral("  ") + option + QLatin1Char(' '))) << exit->out.toStdString();
    }

    // A program started without even its own name still reads its command line.
    CheckArguments arguments;
    // An empty list, without even a program name, still parses and runs with the default directory
    // ".".
    EXPECT_FALSE(arguments.parse({}).has_value());
    EXPECT_EQ(arguments.directory, QStringLiteral("."));
}

// quendrel-report --format html|pdf as a script runs it, the files read back
// with the tools people check them with: tidy for the HTML; pdftotext,
// pdffonts, pdfinfo and qpdf for the PDF. Where those tools are missing (under
// Wine, for one) the checks that need them are skipped with the reason.

#include "knowledgebasefixture.h"
#include "messages.h"
#include "reports/explanationlines.h"
#include "reports/reportlines.h"
#include "toolrun.h"
#include "underwine.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>

namespace {

// A checking tool of the system, or a reason to skip.
std::optional<QString> checker(const char *name)
{
    // findExecutable searches PATH and returns an empty string when the tool is not found.
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

// Declares the optional in the test's own scope so the body can use *variable. GTEST_SKIP returns
// from the test when the tool is missing, and the semicolon after the macro closes the skip
// statement.
#define REQUIRE_CHECKER(variable, name)                                                                                \
    const std::optional<QString> variable = checker(name);                                                             \
    if (!variable)                                                                                                     \
    GTEST_SKIP() << name                                                                                               \
                 << " is not installed here (Debian: poppler-utils, qpdf, tidy); the files are not "                   \
                    "checked"

// Under Wine the tool draws a PDF on the `windows` platform, which needs a
// display there: the cross-check draws it under Xvfb and compares its text.
#define SKIP_PDF_UNDER_WINE()                                                                                          \
    if (RunningUnderWine())                                                                                            \
    GTEST_SKIP() << "under Wine the PDF is drawn only with a display; scripts/windows/crosscheck.sh compares its "     \
                    "text under Xvfb"

// The tool, in the folder, with an environment that has no display and no
// platform chosen: as a script on a server runs it.
ToolRun runReport(const QStringList &arguments, const QString &folder,
                  const std::map<QString, QString> &environment = {})
{
    // The working folder is the test's temporary folder. The display variables are removed so the
    // tool cannot reach a display, and SOURCE_DATE_EPOCH is removed so only tests that pass it get
    // a fixed date.
    return runTool(QStringLiteral(TOOL_PATH), arguments, [&](QProcess &process) {
        process.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "SOURCE_DATE_EPOCH"})
            env.remove(QString::fromLatin1(name));
        // Added after the removals, so a caller may set any of them again, or LC_ALL.
        for (const auto &[name, value] : environment)
            env.insert(name, value);
        process.setProcessEnvironment(env);
    });
}

// Runs a system checker as it is, without the setup the report tool gets.
ToolRun check(const QString &program, const QStringList &arguments)
{
    return runTool(program, arguments);
}

// The text of a PDF in the order it was drawn, without the page headers and
// footers, white space collapsed.
QString pdfText(const QString &pdftotext, const QString &pdf)
{
    // -raw keeps the order of the content stream, and "-" sends the text to standard output.
    const ToolRun run = check(
        pdftotext, {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QString text = QString::fromUtf8(run.out);
    // Each "Page N of M" line is dropped, with the title line before it when there is one, whether
    // it starts the text, a line or a page after a form feed. Any title line that is left is then
    // removed.
    static const QRegularExpression furniture(QStringLiteral("(^|\\n|\\f)(Screening Report\\n)?Page \\d+ of \\d+\\n"));
    text.replace(furniture, QStringLiteral("\n"));
    text.remove(QStringLiteral("Screening Report\n"));
    // A line broken after the hyphen of a word ("bare-pavement") joins again.
    text.replace(QStringLiteral("-\n"), QStringLiteral("-"));
    return text.simplified();
}

// Searches each part after the end of the one found before, starting at from. It returns the first
// part that is not found, or nothing when all are found in order or the list is empty. For "a b c"
// with parts "b", "a", the "b" is found at 2, the search goes on from 3, and "a" is returned.
std::optional<QString> firstMissingInOrder(const QString &text, const QStringList &parts, qsizetype from = 0)
{
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return part;
        from = at + part.size();
    }
    return std::nullopt;
}

// The names a text output lists after each of the labels, in its order.
QStringList namesAfter(const QByteArray &text, const std::vector<const char *> &labels)
{
    QStringList names;
    for (const QByteArray &line : text.split('\n')) {
        const QString bare = QString::fromLatin1(line).remove(QLatin1Char('\r'));
        for (const char *label : labels) {
            if (bare.startsWith(QLatin1String(label))) {
                names << bare.mid(qsizetype(qstrlen(label))).simplified();
                break;
            }
        }
    }
    return names;
}

class ReportDocumentToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        knowledgeBase = KnowledgeBaseFixture::bundledOrFullSize(QStringLiteral(QUENDREL_SOURCE_DIR "/data"),
                                                                dir.filePath(QStringLiteral("made")));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Writes the document in this format; the run must succeed quietly but for
    // Qt's word on a missing runtime folder.
    void write(const QString &format, const QString &output, const QStringList &more = {},
               const std::map<QString, QString> &environment = {})
    {
        // The output options and any extra ones come before the knowledge base, which is always
        // the last argument.
        const ToolRun run =
            runReport(QStringList{QStringLiteral("--format"), format, QStringLiteral("--output"), output} + more +
                          QStringList{knowledgeBase},
                      dir.path(), environment);
        // An ASSERT in this helper returns only from the helper; the test goes on after it.
        // Standard error is not checked, only standard output.
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        ASSERT_TRUE(QFile::exists(output));
    }

    // A project of random cells, with whole goal rows and condition columns
    // cleared as Delete clears them.
    QString randomProject(unsigned seed)
    {
        // Each cell is linked when random() % 5 is 0 or 1, about two in five. About a third of the
        // goal rows and a quarter of the condition columns are then cleared.
        std::mt19937 random(seed);
        QByteArray cells(kMatrixSetBytes, '\0');
        for (char &cell : cells)
            cell = random() % 5 < 2 ? 1 : 0;
        for (int g = 0; g < kGoalCount; ++g) {
            if (random() % 3 != 0)
                continue;
            for (int o = 0; o < kObjectiveCount; ++o)
                cells[matrixOffset(Matrix::GoalObjective) + g * kObjectiveCount + o] = 0;
        }
        for (int c = 0; c < kConditionCount; ++c) {
            if (random() % 4 != 0)
                continue;
            for (int s = 0; s < kStrategyCount; ++s)
                cells[matrixOffset(Matrix::StrategyCondition) + s * kConditionCount + c] = 0;
        }
        const QString project = path(QStringLiteral("random %1.dtt").arg(seed));
        writeFile(project, cells);
        return project;
    }

    QTemporaryDir dir;
    QString knowledgeBase;
};

TEST_F(ReportDocumentToolTest, ThePdfAndTheHtmlPassTheirCheckers)
{
    // All four tools are required before anything is written.
    REQUIRE_CHECKER(pdffonts, "pdffonts");
    REQUIRE_CHECKER(pdfinfo, "pdfinfo");
    REQUIRE_CHECKER(qpdf, "qpdf");
    REQUIRE_CHECKER(tidy, "tidy");

    const QString pdf = path(QStringLiteral("report.pdf"));
    write(QStringLiteral("pdf"), pdf);
    const ToolRun fonts = check(*pdffonts, {pdf});
    // mid(2) skips the two header lines of pdffonts.
    const QStringList fontLines = QString::fromUtf8(fonts.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    EXPECT_FALSE(fontLines.isEmpty()) << "a PDF without text";
    for (const QString &line : fontLines) {
        // name, type, encoding, then emb sub uni as yes or no
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(fields.size(), 6) << line.toStdString();
        // Counting from the end, because a font type can be more than one word. The object number
        // and generation come last, so the fifth field from the end is the "emb" column.
        EXPECT_EQ(fields.at(fields.size() - 5), QStringLiteral("yes")) << "not embedded: " << line.toStdString();
    }
    const QString info = QString::fromUtf8(check(*pdfinfo, {pdf}).out);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Screening Report\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator: +Quendrel " QUENDREL_VERSION "\\n"))));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch());
    // The report must fill more than three pages.
    EXPECT_GT(pages.captured(1).toInt(), 3);
    const QByteArray bytes = readFile(pdf);
    // The XMP metadata must declare PDF/A-1b.
    EXPECT_TRUE(bytes.contains("pdfaid:part=\"1\" pdfaid:conformance=\"B\"")) << "PDF/A-1b";
    const ToolRun qpdfCheck = check(*qpdf, {QStringLiteral("--check"), pdf});
    EXPECT_EQ(qpdfCheck.exitCode, 0) << qpdfCheck.out.toStdString() << qpdfCheck.err.toStdString();

    const QString html = path(QStringLiteral("report.html"));
    write(QStringLiteral("html"), html);
    // -q and -e make tidy report only warnings and errors, and exit code 0 means it found none.
    const ToolRun tidyCheck = check(*tidy, {QStringLiteral("-q"), QStringLiteral("-e"), html});
    EXPECT_EQ(tidyCheck.exitCode, 0) << "tidy found warnings or errors:\n" << tidyCheck.err.toStdString();
}

TEST_F(ReportDocumentToolTest, TheSamePaperAndDateGiveTheSameBytes)
{
    SKIP_PDF_UNDER_WINE();
    // The same date for every run, so two runs of one format must give identical bytes.
    const std::map<QString, QString> fixed{{QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000")}};
    for (const char *format : {"html", "pdf"}) {
        SCOPED_TRACE(format);
        const QString first = path(QStringLiteral("first.") + QLatin1String(format));
        const QString second = path(QStringLiteral("second.") + QLatin1String(format));
        write(QLatin1String(format), first, {}, fixed);
        write(QLatin1String(format), second, {}, fixed);
        EXPECT_EQ(readFile(first), readFile(second));
    }
    // The date from the environment reaches the HTML table, the PDF's information dictionary and
    // its XMP metadata.
    EXPECT_TRUE(readFile(path(QStringLiteral("first.html"))).contains("<td>14 November 2023</td>"));
    const QByteArray pdf = readFile(path(QStringLiteral("first.pdf")));
    EXPECT_TRUE(pdf.contains("/CreationDate (D:20231114221320Z)"));
    EXPECT_TRUE(pdf.contains("xmp:CreateDate=\"2023-11-14T22:13:20Z\""));

    // Another day is another file.
    const QString later = path(QStringLiteral("later.pdf"));
    // 86400 seconds later, one day, and the bytes must differ.
    write(QStringLiteral("pdf"), later, {}, {{QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700086400")}});
    EXPECT_NE(readFile(later), pdf);
}

TEST_F(ReportDocumentToolTest, ThePaperIsTheLocalesUnlessNamed)
{
    REQUIRE_CHECKER(pdfinfo, "pdfinfo");
    struct Case {
        const char *label;
        QStringList arguments;
        QString locale;
        QString size;
    };
    // Page sizes in points as pdfinfo gives them: A4 first, then US Letter.
    const QString a4 = QStringLiteral("595 x 842");
    const QString letter = QStringLiteral("612 x 792");
    const Case cases[] = {
        {"United States", {}, QStringLiteral("en_US.UTF-8"), letter},
        {"Germany", {}, QStringLiteral("de_DE.UTF-8"), a4},
        {"A4 named in the United States",
         {QStringLiteral("--page-size"), QStringLiteral("A4")},
         QStringLiteral("en_US.UTF-8"),
         a4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString pdf = path(QStringLiteral("paper.pdf"));
        // Removed first, so a file left by the case before cannot pass the existence check in
        // write.
        QFile::remove(pdf);
        // LC_ALL sets the locale the tool reads its default paper from; --page-size overrides it
        // in the last case.
        write(QStringLiteral("pdf"), pdf, c.arguments, {{QStringLiteral("LC_ALL"), c.locale}});
        const QString info = QString::fromUtf8(check(*pdfinfo, {pdf}).out);
        // pdfinfo pads the label with blanks, so the exact spacing is part of the match.
        EXPECT_TRUE(info.contains(QStringLiteral("Page size:       ") + c.size)) << info.toStdString();
    }
}

TEST_F(ReportDocumentToolTest, ThePdfSaysWhatTheLevel2ReportAndTheExplanationSay)
{
    REQUIRE_CHECKER(pdftotext, "pdftotext");
    namespace L = ReportLines;
    // The bundled knowledge base as it stands is read back by the other tests;
    // here a screening with deletions.
    for (unsigned seed : {11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QStringList project{QStringLiteral("--project"), randomProject(seed)};
        const QString pdf = path(QStringLiteral("report %1.pdf").arg(seed));
        write(QStringLiteral("pdf"), pdf, project);
        const QString text = pdfText(*pdftotext, pdf);

        // The level 2 text report and the explanation for the same project are the references the
        // PDF text is checked against.
        const ToolRun level2 =
            runReport(QStringList{QStringLiteral("--level=2")} + project + QStringList{knowledgeBase}, dir.path());
        ASSERT_EQ(level2.exitCode, 0);
        const ToolRun explanation =
            runReport(QStringList{QStringLiteral("--explain")} + project + QStringList{knowledgeBase}, dir.path());
        ASSERT_EQ(explanation.exitCode, 0);

        // The suggested strategies with their terms come first, in the result.
        const qsizetype result = text.indexOf(QStringLiteral("The result"));
        const qsizetype why = text.indexOf(QStringLiteral("Why Each strategy"));
        const qsizetype decisions = text.indexOf(QStringLiteral("What the agency decided"));
        // The three headings must appear in this order; otherwise the slices below would mean
        // nothing.
        ASSERT_TRUE(result >= 0 && why > result && decisions > why) << text.left(400).toStdString();
        const std::optional<QString> output = firstMissingInOrder(
            text.left(why), namesAfter(level2.out, {L::kStrategy, L::kStrategyContractTerm}), result);
        // gtest streams the message only when the check fails, so output is dereferenced only when
        // it holds a name.
        EXPECT_FALSE(output) << "the result lacks " << output->toStdString();
        // What the agency decided, section by section, each from its heading
        // to the next one.
        const std::vector<std::pair<const char *, std::vector<const char *>>> sections = {
            {"Goals \\d+ kept", {L::kGoal, L::kGoalObjective}},
            {"Objectives \\d+ kept", {L::kObjective, L::kObjectiveMeasure}},
            {"Performance measures \\d+ kept", {L::kMeasure, L::kMeasureSpecific}},
            {"Specific performance measures that apply \\d+ apply", {L::kSpecific}},
            {"Organizational conditions \\d+ kept", {L::kCondition, L::kConditionStrategy}},
            {"At a glance", {}},
        };
        // Each heading is searched after "What the agency decided". "At a glance" only marks where
        // the last section ends.
        std::vector<qsizetype> starts;
        for (const auto &section : sections) {
            starts.push_back(text.indexOf(QRegularExpression(QString::fromLatin1(section.first)), decisions));
            ASSERT_GT(starts.back(), decisions) << section.first;
        }
        for (size_t i = 0; i + 1 < sections.size(); ++i) {
            const std::optional<QString> missing =
                firstMissingInOrder(text.left(starts[i + 1]), namesAfter(level2.out, sections[i].second), starts[i]);
            EXPECT_FALSE(missing) << sections[i].first << " lacks " << missing->toStdString();
        }
        // Every reason and link the explanation gives, in the section Why.
        QStringList reasons;
        // The reasons are the lines of the explanation that start with "- ", without that mark.
        for (const QByteArray &line : explanation.out.split('\n')) {
            QString bare = QString::fromLatin1(line).simplified();
            if (bare.startsWith(QStringLiteral("- ")))
                reasons << bare.mid(2);
        }
        // They must appear in order between "Why" and the decisions.
        const std::optional<QString> reason = firstMissingInOrder(text.left(decisions), reasons, why);
        EXPECT_FALSE(reason) << "Why lacks " << reason->toStdString();
    }
}

TEST_F(ReportDocumentToolTest, AFolderWhereNothingCanBeWrittenGetsTheReportsMessage)
{
    SKIP_PDF_UNDER_WINE();
    // A plain file stands where the output's folder would be, so neither format can be written.
    writeFile(path(QStringLiteral("a file")), "not a folder");
    for (const char *format : {"html", "pdf"}) {
        SCOPED_TRACE(format);
        const QString output = path(QStringLiteral("a file/report.") + QLatin1String(format));
        const ToolRun run = runReport(
            {QStringLiteral("--format"), QLatin1String(format), QStringLiteral("--output"), output, knowledgeBase},
            dir.path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(Messages::kReportCreationFailed)) << run.err.toStdString();
        // No output file is left behind.
        EXPECT_FALSE(QFile::exists(output));
    }
}

TEST_F(ReportDocumentToolTest, TextStaysTheDefaultByteForByte)
{
    // Without --format the report is text. Both runs must print the same bytes, and the output
    // starts with a title line ending in CR LF.
    const ToolRun plain = runReport({QStringLiteral("--level=2"), knowledgeBase}, dir.path());
    const ToolRun text = runReport(
        {QStringLiteral("--format"), QStringLiteral("text"), QStringLiteral("--level=2"), knowledgeBase}, dir.path());
    ASSERT_EQ(plain.exitCode, 0);
    EXPECT_EQ(text.out, plain.out);
    EXPECT_TRUE(plain.out.startsWith("System Report (Level 2)\r\n"));
}

}  // namespace

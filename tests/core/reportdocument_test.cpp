// The screening report document as its HTML file reads: against the Level 2
// text report and the explanation of the same screening (bundled and made
// knowledge bases, after random deletions), its title block, the marks of
// deleted items, names that look like markup, the logo and the date.

#include "knowledgebasefixture.h"
#include "qstringprinter.h"
#include "reports/reportdocument.h"
#include "reports/reporthtml.h"
#include "reports/reportlines.h"
#include "reports/screeningreport.h"
#include "reports/suggestionexplanation.h"
#include "screening/screeningform.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// The text a reader sees between the heading of this id and the next heading
// of any level (the end of the file for the last): tags dropped, entities
// read, white space collapsed.
QString sectionText(const QByteArray &html, const QString &id)
{
    // Takes the first place the id attribute appears, with the space before it, so an id that
    // merely ends in this one's text is not matched.
    const QString all = QString::fromUtf8(html);
    const qsizetype start = all.indexOf(QStringLiteral(" id=\"%1\"").arg(id));
    if (start < 0)
        return QString();
    // Only h1 to h3 tags followed by a space count as headings; the search starts after the '>'
    // that closes the id's own tag, so that heading is never found as its own end.
    static const QRegularExpression nextHeading(QStringLiteral("<h[1-3] "));
    const qsizetype end = all.indexOf(nextHeading, all.indexOf(QLatin1Char('>'), start));
    // With no later heading, end is negative and the text runs to the end of the file.
    QString text = all.mid(all.indexOf(QLatin1Char('>'), start) + 1, end < 0 ? -1 : end - start);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Each tag becomes a space rather than nothing, so words in neighbouring cells do not run
    // together before simplified() collapses the spaces.
    text.replace(tag, QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // "&amp;" is read last so an escaped entity stays an entity: "&amp;lt;" becomes "&lt;", not
    // "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

// The names each section of a Level 2 text report lists, in its order: the
// items and the names under them, as the text report reads them.
std::map<int, QStringList> level2Names(const QByteArray &report)
{
    namespace L = ReportLines;
    // Line prefixes of the text report, one for each kind of item and each name listed under an
    // item.
    const char *labels[] = {L::kGoal,
                            L::kGoalObjective,
                            L::kObjective,
                            L::kObjectiveMeasure,
                            L::kMeasure,
                            L::kMeasureSpecific,
                            L::kSpecific,
                            L::kCondition,
                            L::kConditionStrategy,
                            L::kStrategy,
                            L::kStrategyContractTerm};
    std::map<int, QStringList> names;
    int section = 0;
    // Splitting on '\n' and dropping '\r' makes a report with CRLF line ends read the same as one
    // with LF.
    for (const QByteArray &line : report.split('\n')) {
        const QString text = QString::fromLatin1(line).remove(QLatin1Char('\r'));
        // A line such as "3. Measures" starts a section; only its first digit is taken as the
        // section number.
        if (!text.isEmpty() && text.at(0).isDigit() && text.at(1) == QLatin1Char('.')) {
            section = text.left(1).toInt();
            continue;
        }
        // The first label the line starts with decides it; the rest of the line, simplified, is
        // the name. Lines matching no label add nothing.
        for (const char *label : labels) {
            if (text.startsWith(QLatin1String(label))) {
                names[section] << text.mid(qsizetype(qstrlen(label))).simplified();
                break;
            }
        }
    }
    return names;
}

// Finds each text after the one before it; the first missing one, or none.
std::optional<QString> firstMissingInOrder(const QString &text, const QStringList &parts)
{
    // Each search starts just past the previous match, so the parts must appear in this order and
    // must not overlap: in "a b a", ["b", "a"] is found (b at 2, a at 4), but ["a", "a", "a"]
    // misses its third "a".
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return part;
        from = at + part.size();
    }
    return std::nullopt;
}

ReportDocument::Source sourceOf(const ScreeningForm &form)
{
    // The fixed date keeps the document the same whatever day the test runs; there is no project
    // and no logo, and the unsaved flag follows the model.
    return {form.knowledgeBaseFolder(), std::nullopt, form.model().isModified(), QDate(2026, 12, 17), QByteArray()};
}

// The document's sections, by the Level 2 report's section numbers; the
// suggested strategies and their terms stand in the result.
const std::map<int, QString> kSectionIds = {
    {1, QStringLiteral("goals")},      {2, QStringLiteral("objectives")},
    {3, QStringLiteral("measures")},   {4, QStringLiteral("specific-measures")},
    {5, QStringLiteral("conditions")}, {6, QStringLiteral("result")},
};

// Everything the document must say of a screening that the text outputs
// say too.
void expectAgreesWithTextOutputs(const ScreeningForm &form)
{
    // The text report is built with true, the flag these tests take to give the Level 2 report.
    const QByteArray html = ReportHtml::write(ReportDocument::build(form.model(), sourceOf(form)));
    const std::map<int, QStringList> names = level2Names(ScreeningReport::build(form.model(), true));
    for (const auto &[section, id] : kSectionIds) {
        SCOPED_TRACE(id.toStdString());
        const auto found = names.find(section);
        // A section the text report lists no names for has nothing to check.
        if (found == names.end())
            continue;
        const std::optional<QString> missing = firstMissingInOrder(sectionText(html, id), found->second);
        // Google Test builds the streamed message only when the expectation fails, so missing then
        // holds a value.
        EXPECT_FALSE(missing.has_value()) << "not found in its place: " << missing->toStdString();
    }

    // Every line the explanation writes after its header, in its order: the
    // reasons, the chains, the conditions and terms.
    const QByteArray explanation = SuggestionExplanation(form.model()).text({form.knowledgeBaseFolder(), {}});
    QStringList lines;
    bool header = true;
    // Lines up to and including the one saying strategies are suggested are the header and are
    // skipped.
    for (const QByteArray &line : explanation.split('\n')) {
        QString text = QString::fromLatin1(line).simplified();
        if (header) {
            header = !text.contains(QStringLiteral("strategies are suggested."));
            continue;
        }
        // A leading "- " bullet is dropped, since the document shows the item without it.
        if (text.startsWith(QStringLiteral("- ")))
            text = text.mid(2);
        // "Strategy: " is ten characters; it is cut only when a blank line comes before, which
        // marks a strategy's own heading rather than a line that just begins with the word.
        if (text.startsWith(QStringLiteral("Strategy: ")) && !lines.isEmpty() && lines.last() == QString())
            text = text.mid(10);  // a strategy's own heading
        lines << text;
    }
    // Blank lines are removed only after the loop, because the check above needs them to tell a
    // heading.
    lines.removeAll(QString());
    // The reasons and each strategy's section are joined into one text, so the explanation's lines
    // are looked for across all of them in order.
    QString why = sectionText(html, QStringLiteral("why"));
    for (int s = 1; s <= kStrategyCount; ++s)
        why += QLatin1Char(' ') + sectionText(html, QStringLiteral("strategy-%1").arg(s));
    const std::optional<QString> missing = firstMissingInOrder(why, lines);
    EXPECT_FALSE(missing.has_value()) << "the explanation's line is missing: " << missing->toStdString();
}

// Deletes random selections in the four lists a person deletes in.
void deleteAtRandom(ScreeningForm &form, std::mt19937 &random)
{
    // Each of three steps picks one of the four lists, clicks each row with a chance of 0.3 and
    // then deletes; a step that clicked no row still calls the delete handler.
    const FormList lists[] = {FormList::Goals, FormList::Objectives, FormList::Measures, FormList::Conditions};
    std::uniform_real_distribution<double> unit(0, 1);
    for (int step = 0; step < 3; ++step) {
        const FormList l = lists[std::uniform_int_distribution<int>(0, 3)(random)];
        ListBox &box = form.list(l);
        for (int i = 0; i < box.GetCount(); ++i) {
            if (unit(random) < 0.3)
                form.UserClick(l, i);
        }
        switch (l) {
        case FormList::Goals:
            form.OnDeleteGoals();
            break;
        case FormList::Objectives:
            form.OnDeleteObjectives();
            break;
        case FormList::Measures:
            form.OnDeleteMeasures();
            break;
        default:
            form.OnDeleteConditions();
            break;
        }
    }
}

KnowledgeBaseFixture randomLinks(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    KnowledgeBaseFixture kb;
    for (Matrix m : kAllMatrices) {
        for (int r = 0; r < rowCount(m); ++r) {
            for (int c = 0; c < columnCount(m); ++c) {
                // Each cell of every matrix is linked with a chance of 0.2; the fixed seed makes
                // the same knowledge base on each run.
                if (unit(random) < 0.2)
                    kb.link(m, r, c);
            }
        }
    }
    return kb;
}

class ReportDocumentTest : public ::testing::Test
{
protected:
    // Every test writes into this folder, so a folder that could not be made stops the test at
    // once.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The form started on a knowledge base of the folder.
    void start(ScreeningForm &form, const KnowledgeBaseFixture &kb)
    {
        // The knowledge base files are written first, since the form reads them from the folder
        // when it starts.
        kb.writeTo(dir.path());
        form.OnInitialUpdate(dir.path());
    }

    QTemporaryDir dir;
    ScriptedDesktop desktop;
};

TEST_F(ReportDocumentTest, SaysWhatTheLevel2ReportAndTheExplanationSayAfterRandomDeletions)
{
    struct Case {
        const char *name;
        std::function<QString(const QString &scratch)> folder;
    };
    const Case cases[] = {
        {"bundled",
         [](const QString &scratch) {
             return KnowledgeBaseFixture::bundledOrFullSize(QStringLiteral(QUENDREL_SOURCE_DIR "/data"), scratch);
         }},
        {"every third column",
         [](const QString &scratch) {
             KnowledgeBaseFixture::everyThirdColumnLinked().writeTo(scratch);
             return scratch;
         }},
        {"random links",
         [](const QString &scratch) {
             randomLinks(7).writeTo(scratch);
             return scratch;
         }},
    };
    for (const Case &c : cases) {
        // Each case gets a folder of its own under the test's folder, named after the case.
        const QString scratch = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(scratch));
        const QString folder = c.folder(scratch);
        for (unsigned seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            ScreeningForm form(desktop);
            // The log is cleared so that only what the desktop logged while this form started is
            // checked.
            desktop.log.clear();
            form.OnInitialUpdate(folder);
            ASSERT_TRUE(desktop.log.isEmpty()) << desktop.log.join(QLatin1Char('\n')).toStdString();
            std::mt19937 random(seed);
            // Seed 1 leaves the knowledge base as it stands; seeds 2 to 4 each delete a different
            // random selection.
            if (seed > 1)  // the first as the knowledge base stands
                deleteAtRandom(form, random);
            expectAgreesWithTextOutputs(form);
        }
    }
}

TEST_F(ReportDocumentTest, MarksWhatWasDeletedAndKeepsTheRest)
{
    ScreeningForm form(desktop);
    start(form, KnowledgeBaseFixture::everyThirdColumnLinked());
    // The goal's name and the condition's text are read before deletion, while the item is still
    // where it was clicked.
    const QString deletedGoal = form.model().bareName(Catalogue::Goals, 0);
    form.UserClick(FormList::Goals, 0);
    form.OnDeleteGoals();
    form.UserClick(FormList::Conditions, 0);
    const QString deletedCondition = form.list(FormList::Conditions).GetText(0).trimmed();
    form.OnDeleteConditions();

    const QByteArray html = ReportHtml::write(ReportDocument::build(form.model(), sourceOf(form)));
    const QString goals = sectionText(html, QStringLiteral("goals"));
    EXPECT_TRUE(goals.contains(QStringLiteral("Deleted: ") + deletedGoal)) << goals.toStdString();
    // After the deletion the list's count is the number of goals kept, so the summary must read
    // that count, kept, and one deleted.
    EXPECT_TRUE(goals.startsWith(QStringLiteral("Goals ") +
                                 QStringLiteral("%1 kept, 1 deleted.").arg(form.list(FormList::Goals).GetCount())))
        << goals.left(80).toStdString();
    EXPECT_EQ(goals.count(QStringLiteral("Deleted: ")), 1);
    const QString conditions = sectionText(html, QStringLiteral("conditions"));
    EXPECT_TRUE(conditions.contains(QStringLiteral("Deleted: ") + deletedCondition)) << conditions.toStdString();
    // Kept items are listed without the mark.
    const QString keptGoal = form.list(FormList::Goals).GetText(0).trimmed();
    EXPECT_TRUE(goals.contains(keptGoal));
    // Row 0 now holds a goal that was kept, and its name must appear without the deleted mark.
    EXPECT_FALSE(goals.contains(QStringLiteral("Deleted: ") + keptGoal));
}

TEST_F(ReportDocumentTest, NamesThatLookLikeMarkupShowAsWritten)
{
    KnowledgeBaseFixture kb = KnowledgeBaseFixture::everyThirdColumnLinked();
    const QString strategy = QStringLiteral("Strategy <b>bold</b> & \"double\" 'single' > end");
    // The literal "&amp;" in the name must come back as written, which needs it escaped as
    // "&amp;amp;" in the file.
    const QString goal = QStringLiteral("Goal &amp; <script>alert(1)</script>");
    kb.name(Catalogue::Strategies, 0) = strategy;
    kb.name(Catalogue::Goals, 0) = goal;
    kb.name(Catalogue::Goals, 1) = QStringLiteral("Control ") + QChar(1) + QStringLiteral(" character");
    ScreeningForm form(desktop);
    start(form, kb);

    const QByteArray html = ReportHtml::write(ReportDocument::build(form.model(), sourceOf(form)));
    // Markup in names appears only escaped, and the raw control character not at all.
    EXPECT_FALSE(html.contains("<b>bold</b>"));
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains('\x01'));
    EXPECT_TRUE(html.contains("Control \xEF\xBF\xBD character")) << "a control character shows as U+FFFD";
    // sectionText reads the entities back, so the names are found exactly as they were given.
    EXPECT_TRUE(sectionText(html, QStringLiteral("result")).contains(strategy));
    EXPECT_TRUE(sectionText(html, QStringLiteral("strategy-1")).startsWith(strategy));
    EXPECT_TRUE(sectionText(html, QStringLiteral("goals")).contains(goal));
}

TEST_F(ReportDocumentTest, TheTitleBlockNamesTheSourcesAndUnsavedChanges)
{
    ScreeningForm form(desktop);
    start(form, KnowledgeBaseFixture::everyThirdColumnLinked());
    const QString project = dir.filePath(QStringLiteral("screening one.dtt"));
    struct Case {
        std::optional<QString> project;
        bool modified;
        QString projectShown;
    };
    const Case cases[] = {
        {std::nullopt, false, QStringLiteral("not saved")},
        {std::nullopt, true, QStringLiteral("not saved")},
        {project, false, QDir::toNativeSeparators(project)},
        {project, true, QDir::toNativeSeparators(project)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.projectShown.toStdString() + (c.modified ? ", modified" : ""));
        const ReportDocument document =
            ReportDocument::build(form.model(), {dir.path(), c.project, c.modified, QDate(2024, 2, 29), {}});
        const QString title = sectionText(ReportHtml::write(document), QStringLiteral("title"));
        // The day is written without a leading zero and the month in full; 29 February 2024 also
        // checks a leap day.
        EXPECT_TRUE(title.contains(QStringLiteral("Date 29 February 2024"))) << title.toStdString();
        EXPECT_TRUE(title.contains(QStringLiteral("Knowledge base ") + QDir::toNativeSeparators(dir.path())));
        EXPECT_TRUE(title.contains(QStringLiteral("Project ") + c.projectShown));
        EXPECT_EQ(title.contains(QStringLiteral("Unsaved changes:")), c.modified);
    }
}

TEST_F(ReportDocumentTest, TheHtmlIsOneFileWithItsLogoAndItsAccessibleParts)
{
    ScreeningForm form(desktop);
    start(form, KnowledgeBaseFixture::everyThirdColumnLinked());
    const QByteArray logo = readFile(QStringLiteral(QUENDREL_SOURCE_DIR "/data/logo.bmp"));
    writeFile(dir.filePath(QStringLiteral("logo.bmp")), logo);
    // A real bitmap is read back byte for byte, and the same bytes are embedded as base64 in a
    // data URI.
    ASSERT_EQ(ReportDocument::readLogo(dir.path()), logo);

    ReportDocument::Source source = sourceOf(form);
    source.logo = ReportDocument::readLogo(dir.path());
    const QByteArray html = ReportHtml::write(ReportDocument::build(form.model(), source));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>\n<html lang=\"en\">\n"));
    EXPECT_TRUE(html.contains("<title>Screening Report</title>"));
    EXPECT_TRUE(html.contains("<img class=\"logo\" src=\"data:image/bmp;base64," + logo.toBase64() +
                              "\" alt=\"Agency logo\">"));
    EXPECT_TRUE(html.contains("@media print"));
    EXPECT_FALSE(html.contains("src=\"http")) << "nothing is fetched from elsewhere";
    // Every header cell says what it heads.
    static const QRegularExpression headerCell(QStringLiteral("<th(?![a-z])(?! scope=\"(col|row)\")"));
    EXPECT_FALSE(QString::fromUtf8(html).contains(headerCell));
    // The headings in order, one level at a time.
    static const QRegularExpression heading(QStringLiteral("<h([1-3]) "));
    int level = 0;
    for (const QRegularExpressionMatch &m : heading.globalMatch(QString::fromUtf8(html))) {
        const int next = m.captured(1).toInt();
        // Starting from level 0, the first heading must be h1, and each heading may go at most one
        // level deeper than the one before, though it may rise by any number.
        EXPECT_LE(next, level + 1) << "a heading level is skipped";
        level = next;
    }
}

TEST_F(ReportDocumentTest, ALogoThatIsNoBitmapIsLeftOut)
{
    const struct {
        const char *label;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not a picture")},
        {"PNG", QByteArray("\x89PNG\r\n\x1a\n", 8)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(dir.filePath(QStringLiteral("logo.bmp")), c.bytes);
        // Empty bytes, text and a PNG signature are all refused, so only a file that reads as a
        // bitmap becomes the logo.
        EXPECT_TRUE(ReportDocument::readLogo(dir.path()).isEmpty());
    }
    QFile::remove(dir.filePath(QStringLiteral("logo.bmp")));
    EXPECT_TRUE(ReportDocument::readLogo(dir.path()).isEmpty());
    // A folder with the logo's name is refused as well, and so is a missing file.
    QDir(dir.path()).mkdir(QStringLiteral("logo.bmp"));
    EXPECT_TRUE(ReportDocument::readLogo(dir.path()).isEmpty()) << "a folder of that name";
}

TEST(ReportDateTest, SourceDateEpochFixesTheDate)
{
    // The old value and whether it was set are both kept, so that an unset variable is unset again
    // afterwards rather than left empty.
    const QByteArray old = qgetenv("SOURCE_DATE_EPOCH");
    const bool wasSet = qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH");
    const struct {
        const char *value;
        std::optional<QDate> date;  // none: today
    } cases[] = {
        {"1700000000", QDate(2023, 11, 14)}, {" 0 ", QDate(1970, 1, 1)},
        {"86399", QDate(1970, 1, 1)},        {"", std::nullopt},
        {"yesterday", std::nullopt},         {"-5", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        qputenv("SOURCE_DATE_EPOCH", c.value);
        // Surrounding spaces are accepted and 86399 seconds, one short of a day, is still 1
        // January 1970; an empty value, a word or a negative number falls back to today.
        EXPECT_EQ(ReportDocument::reportDate(), c.date.value_or(QDate::currentDate()));
    }
    if (wasSet)
        qputenv("SOURCE_DATE_EPOCH", old);
    else
        qunsetenv("SOURCE_DATE_EPOCH");
    // The date text puts the day without a leading zero, then the month in full, then the year.
    EXPECT_EQ(ReportDocument::dateText(QDate(2026, 1, 5)), QStringLiteral("5 January 2026"));
}

}  // namespace

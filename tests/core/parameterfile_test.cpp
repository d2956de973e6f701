/*
 * Tests LoadParameters, which reads paras.txt into the model's catalogue names, and
 * ParseSectionCount, which reads a section header's count. As these tests show, each section is a
 * header with a leading count, then that many name lines, then one line that is skipped. Names are
 * stored with their line feed, and CR LF is read as LF. Tests build their own Goals section and
 * append restAfterGoals(), the fixture's full text from the line that follows the Goals names.
 * That keeps every later section in place, so a Goals fault shows whether the sections after it
 * still line up.
 */
#include "formats/parameterfile.h"
#include "knowledgebasefixture.h"
#include "messages.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

class ParameterFileTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("paras.txt")); }

    bool load(const QByteArray &text)
    {
        writeFile(path(), text);
        return LoadParameters(model, desktop, path());
    }

    QString name(Catalogue c, int i) const { return model.name(c, i); }

    // Every section after Goals at its full capacity with default names.
    static QByteArray restAfterGoals()
    {
        // Cuts at the first "ignored line": the skipped line after Goals, which then serves as the
        // skipped line of the test's own Goals section.
        const KnowledgeBaseFixture kb;
        const QByteArray all = kb.parasText();
        return all.mid(all.indexOf("ignored line\n"));
    }

    QTemporaryDir dir;
    ScreeningModel model;
    ScriptedDesktop desktop;
};

QString withLf(Catalogue c, int i)
{
    return KnowledgeBaseFixture::defaultName(c, i) + QLatin1Char('\n');
}

}  // namespace

TEST_F(ParameterFileTest, FullFileFillsEveryCatalogueWithLfOrCrLf)
{
    const KnowledgeBaseFixture kb;
    for (bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        model = ScreeningModel();
        ASSERT_TRUE(load(kb.parasText(crlf)));
        // The fixture's full text has 380 lines. Each catalogue must come back filled to its
        // capacity with the default names, and the CR LF text must give the same LF-ended names.
        EXPECT_EQ(kb.parasText(crlf).count('\n'), 380);
        for (Catalogue c : kAllCatalogues) {
            for (int i = 0; i < capacity(c); ++i)
                ASSERT_EQ(name(c, i), withLf(c, i)) << catalogueKey(c) << ' ' << i;
        }
    }
    EXPECT_TRUE(desktop.notices.isEmpty());
}

TEST(ParseSectionCount, ReadsTheLeadingNumberLikeAtoi)
{
    struct Case {
        const char *header;
        int expected;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first non-digit. No leading
    // number gives 0, and values beyond int are clamped to INT_MAX or INT_MIN.
    const Case cases[] = {
        {"12 Goals\n", 12},
        {"12\n", 12},
        {"   12 Goals\n", 12},
        {"\t+7\n", 7},
        {"-3 none\n", -3},
        {"12abc\n", 12},
        {"Goals 12\n", 0},
        {"\n", 0},
        {"", 0},
        {"+\n", 0},
        {"\xEF\xBB\xBF"
         "12 Goals\n",
         0},  // a byte-order mark is three ordinary characters
        {"99999999999\n", INT_MAX},
        {"-99999999999\n", INT_MIN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(ParseSectionCount(QString::fromLatin1(c.header)), c.expected);
    }
}

TEST_F(ParameterFileTest, ShortCountLeavesEmptySlotsAndTakesTheNextLineAsIgnored)
{
    // After G4 the next line, the fixture's "ignored line", is skipped, and Objectives starts
    // correctly. Goals slots 5 onward stay empty.
    QByteArray text = "5 Goals\nG0\nG1\nG2\nG3\nG4\n";
    ASSERT_TRUE(load(text + restAfterGoals()));
    EXPECT_EQ(name(Catalogue::Goals, 4), QStringLiteral("G4\n"));
    for (int i = 5; i < kGoalCount; ++i)
        EXPECT_EQ(name(Catalogue::Goals, i), QString());
    EXPECT_EQ(name(Catalogue::Objectives, 0), withLf(Catalogue::Objectives, 0));
    EXPECT_EQ(name(Catalogue::SpecificMeasures, 235), withLf(Catalogue::SpecificMeasures, 235));
}

TEST_F(ParameterFileTest, CountAboveCapacityDropsTheExtraNamesAndKeepsLaterSections)
{
    QByteArray text = "14 Goals\n";
    // All fourteen lines are consumed, even though not all are kept, so the line after them is the
    // skipped one and later sections still line up.
    for (int i = 0; i < 14; ++i)
        text += "Goal " + QByteArray::number(i) + "\n";
    ASSERT_TRUE(load(text + restAfterGoals()));
    EXPECT_EQ(name(Catalogue::Goals, 11), QStringLiteral("Goal 11\n"));
    EXPECT_EQ(name(Catalogue::Objectives, 0), withLf(Catalogue::Objectives, 0));
    EXPECT_EQ(name(Catalogue::SpecificMeasures, 235), withLf(Catalogue::SpecificMeasures, 235));
}

TEST_F(ParameterFileTest, HugeCountInTheLastSectionReadsToTheEnd)
{
    KnowledgeBaseFixture kb;
    QByteArray text = kb.parasText();
    // With a count of INT_MAX, reading runs to the end of the file. The extra line beyond the last
    // slot is dropped, and the load still succeeds.
    text.replace("236 SpecificMeasures", "2147483647 SpecificMeasures");
    ASSERT_TRUE(load(text + "one more\n"));
    EXPECT_EQ(name(Catalogue::SpecificMeasures, 235), withLf(Catalogue::SpecificMeasures, 235));
}

TEST_F(ParameterFileTest, HeaderWithoutNumberCountsZeroAndShiftsTheSections)
{
    // Goals count 0; "first" is the ignored line and "23 Objectives" the next
    // header.
    const QByteArray text = "Goals\nfirst\n" + restAfterGoals().mid(QByteArray("ignored line\n").size());
    ASSERT_TRUE(load(text));
    EXPECT_EQ(name(Catalogue::Goals, 0), QString());
    EXPECT_EQ(name(Catalogue::Objectives, 22), withLf(Catalogue::Objectives, 22));
}

TEST_F(ParameterFileTest, ByteOrderMarkMakesTheFirstHeaderCountZero)
{
    const KnowledgeBaseFixture kb;
    // The byte-order mark stands before "12", so the header counts 0 and every later line shifts
    // by one role.
    ASSERT_TRUE(load("\xEF\xBB\xBF" + kb.parasText()));
    for (int i = 0; i < kGoalCount; ++i)
        EXPECT_EQ(name(Catalogue::Goals, i), QString());
    // Goal 000 is taken for the ignored line and Goal 001 for a header that
    // counts 0, and so on down the file: nothing lines up any more.
    EXPECT_EQ(name(Catalogue::Objectives, 0), QString());
}

TEST_F(ParameterFileTest, LineBufferSplitsLinesLongerThan198Characters)
{
    const QByteArray fits(198, 'a');
    const QByteArray tooLong = QByteArray(198, 'b') + 'c';
    for (bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        const QByteArray eol = crlf ? "\r\n" : "\n";
        // The 198-character line fits with its line feed. The 199-character one fills a name
        // without a line end, and its line ending then forms the next name as a lone line feed.
        // That makes four names, so the Latin-1 line after them is the skipped line.
        QByteArray text = "4 Goals" + eol + fits + eol + tooLong + eol + "  blanks kept \t" + eol + "\xE9t\xE9" + eol;
        ASSERT_TRUE(load(text));
        EXPECT_EQ(name(Catalogue::Goals, 0), QString::fromLatin1(fits + "\n"));
        EXPECT_EQ(name(Catalogue::Goals, 1), QString::fromLatin1(tooLong));  // 199 characters, no line end
        EXPECT_EQ(name(Catalogue::Goals, 2), QStringLiteral("\n"));          // the rest of that line
        EXPECT_EQ(name(Catalogue::Goals, 3), QStringLiteral("  blanks kept \t\n"));
        // The Latin-1 line became the ignored line.
        EXPECT_EQ(name(Catalogue::Goals, 4), QString());
    }
}

TEST_F(ParameterFileTest, BytesAboveAsciiAreLatin1Characters)
{
    ASSERT_TRUE(load("2 Goals\n\xC9valuation\nCa\xF1on \xFF\n"));
    EXPECT_EQ(name(Catalogue::Goals, 0), QString::fromUtf8("\u00C9valuation\n"));
    EXPECT_EQ(name(Catalogue::Goals, 1), QString::fromUtf8("Ca\u00F1on \u00FF\n"));
}

TEST_F(ParameterFileTest, FileEndingEarlyIsNoErrorAndLastNameMayLackItsLineEnd)
{
    // A file that ends part way through a section is accepted. The last name keeps exactly what
    // was there, and the later catalogues stay empty. An empty file is also accepted without a
    // notice.
    ASSERT_TRUE(load("12 Goals\nFirst\nSecond"));
    EXPECT_EQ(name(Catalogue::Goals, 0), QStringLiteral("First\n"));
    EXPECT_EQ(name(Catalogue::Goals, 1), QStringLiteral("Second"));
    EXPECT_EQ(name(Catalogue::Goals, 2), QString());
    EXPECT_EQ(name(Catalogue::Objectives, 0), QString());
    EXPECT_TRUE(desktop.notices.isEmpty());

    ASSERT_TRUE(load(QByteArray()));
    EXPECT_TRUE(desktop.notices.isEmpty());
}

TEST_F(ParameterFileTest, EmptyLineIsANameOfItsLineFeedAlone)
{
    ASSERT_TRUE(load("3 Goals\nA\n\nC\n"));
    EXPECT_EQ(name(Catalogue::Goals, 1), QStringLiteral("\n"));
    EXPECT_EQ(name(Catalogue::Goals, 2), QStringLiteral("C\n"));
}

TEST_F(ParameterFileTest, NegativeCountReadsNoNames)
{
    // A negative count reads no names. The next line is still skipped, so "1 Objectives" is read
    // as the following header.
    ASSERT_TRUE(load("-4 Goals\nignored\n1 Objectives\nOnly\n"));
    EXPECT_EQ(name(Catalogue::Goals, 0), QString());
    EXPECT_EQ(name(Catalogue::Objectives, 0), QStringLiteral("Only\n"));
}

TEST_F(ParameterFileTest, UnopenableFileShowsTheMessageAndChangesNothing)
{
    const QString notFound = QString::fromLatin1(Messages::kParametersNotFound);
    // A name set before the attempts must survive each failed load.
    model.setName(Catalogue::Goals, 0, QStringLiteral("kept\n"));
    const QString missing = dir.filePath(QStringLiteral("absent.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QStringList unopenable = {missing, folder};
    // A pipe with no writer would block the reader for good.
    if (const QString pipe = dir.filePath(QStringLiteral("pipe")); makeNamedPipe(pipe))
        unopenable << pipe;

    for (const QString &p : unopenable) {
        SCOPED_TRACE(p.toStdString());
        desktop.notices.clear();
        EXPECT_FALSE(LoadParameters(model, desktop, p));
        EXPECT_EQ(desktop.notices, QStringList{notFound});
        EXPECT_EQ(name(Catalogue::Goals, 0), QStringLiteral("kept\n"));
    }
}

TEST_F(ParameterFileTest, UnreadableFileShowsTheMessage)
{
    writeFile(path(), "1 Goals\nG\n");
    // Leaving only the owner's write permission should make the file unreadable. If it can still
    // be opened, as some users can do, the test is skipped.
    QFile::setPermissions(path(), QFileDevice::WriteOwner);
    if (QFile probe(path()); probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads files without read permission";
    EXPECT_FALSE(LoadParameters(model, desktop, path()));
    EXPECT_EQ(desktop.notices, QStringList{QString::fromLatin1(Messages::kParametersNotFound)});
}

// Help > Quendrel Help (F1) opens the user guide in the default browser, and
// the guide explains every short form of the captions.

#include "guitestfixture.h"

#include "formlistwidget.h"
#include "mainwindow.h"
#include "model/captiongroups.h"
#include "screening/captions.h"
#include "userguide.h"

#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// What a browser was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

class HelpTest : public GuiTest
{
protected:
    HelpTest() : m_oldPath(qgetenv("PATH")) {}
    ~HelpTest() override
    {
        qputenv("PATH", m_oldPath);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // Starts as the installed program would: the guide beside it, and a
    // stand-in browser that records what it was asked to open.
    void startInstalled(bool withGuide)
    {
        const QString bin = m_prefix.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        m_guide = UserGuide::installedPath(bin);
        if (withGuide) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(m_guide).path()));
            writeFile(m_guide, "<!DOCTYPE html><title>Quendrel user guide</title>");
        }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        writeFile(m_browser.filePath(QStringLiteral("xdg-open")),
                  QStringLiteral("#!/bin/sh\nprintf '%s' \"$#\" > '%1/count.part'\nprintf '%s' \"$1\" > '%1/argument'\n"
                                 "mv '%1/count.part' '%1/count'\n")
                      .arg(m_browser.path())
                      .toUtf8());
        QFile::setPermissions(m_browser.filePath(QStringLiteral("xdg-open")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_browser.path()) + ':' + m_oldPath);
#else
        // The shell's association for web pages is the system's; Qt's own
        // handler of file URLs stands in for the browser it starts.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_recorder, "open");
#endif
        smallKnowledgeBase().writeTo(path(QStringLiteral(".")));
        QuendrelApplication::StartOptions options;
        options.programFolder = bin;
        startAsIs(options);
    }

    // What the stand-in browser was asked to open, once it has run.
    QStringList opened()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        const QString count = m_browser.filePath(QStringLiteral("count"));
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(count) && waited.elapsed() < 20000)
            QTest::qWait(20);
        if (!QFile::exists(count))
            return {};
        EXPECT_EQ(readFile(count), QByteArray("1"));
        return {QString::fromUtf8(readFile(m_browser.filePath(QStringLiteral("argument"))))};
#else
        QStringList files;
        for (const QUrl &url : m_recorder.opened)
            files << url.toLocalFile();
        return files;
#endif
    }

    QTemporaryDir m_prefix;
    QTemporaryDir m_browser;
    QString m_guide;
    UrlRecorder m_recorder;
    QByteArray m_oldPath;
};

TEST_F(HelpTest, F1OpensTheInstalledGuideInTheBrowser)
{
    startInstalled(true);
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    listWidget(FormList::Goals)->setFocus();
    QTest::keyClick(listWidget(FormList::Goals), Qt::Key_F1);
    EXPECT_EQ(opened(), QStringList{m_guide});
    EXPECT_EQ(script.log(), QStringList{});
}

// A screen reader finds the item by its name under the Help menu and
// presses it.
TEST_F(HelpTest, TheHelpItemIsPressedByAssistiveTechnology)
{
    startInstalled(true);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(frame()->menuBar());
    QAccessibleInterface *help = nullptr;
    for (int i = 0; i < bar->childCount(); ++i) {
        if (bar->child(i)->text(QAccessible::Name) == QLatin1String("Help"))
            help = bar->child(i)->child(0);
    }
    ASSERT_TRUE(help);
    QAccessibleInterface *item = help->child(0);
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Quendrel Help"));
    EXPECT_EQ(item->text(QAccessible::Accelerator), QKeySequence(Qt::Key_F1).toString(QKeySequence::NativeText));
    ASSERT_TRUE(item->actionInterface());
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened(), QStringList{m_guide});
}

TEST_F(HelpTest, AMissingGuideIsNamedInANotice)
{
    startInstalled(false);
    frame()->command(QStringLiteral("ID_HELP_USER_GUIDE"))->trigger();
    ASSERT_EQ(script.log().size(), 1);
    EXPECT_TRUE(script.log().first().startsWith(QStringLiteral("notice: The user guide was not found at ") +
                                                QDir::toNativeSeparators(m_guide)))
        << script.log().first().toStdString();
    EXPECT_EQ(script.shown().front().parent, frame());
}

// Every short form in a caption or note ("Org. Cond.", "Magt.") and the
// marks * and ** stand in the guide's glossary, so that a caption added to
// the knowledge base's groups cannot go unexplained.
TEST(UserGuide, TheGlossaryExplainsEveryShortFormOfTheCaptions)
{
    const QString guide = QString::fromUtf8(readFile(QStringLiteral(QUENDREL_SOURCE_DIR "/docs/user-guide.md")));
    const qsizetype start = guide.indexOf(QStringLiteral("## Glossary of the captions"));
    ASSERT_GE(start, 0);
    const QString glossary = guide.mid(start, guide.indexOf(QStringLiteral("\n## "), start + 1) - start);
    QSet<QString> explained;
    static const QRegularExpression row(QStringLiteral("^\\| (`?)([^|`]+)\\1 \\|"),
                                        QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(glossary); match.hasNext();)
        explained << match.next().captured(2).trimmed();

    QStringList texts;
    for (int c = 0; c < kCatalogueCount; ++c) {
        const auto catalogue = static_cast<Catalogue>(c);
        texts << Captions::bareCaption(catalogue);
        for (int i = 0; i < capacity(catalogue); ++i)
            texts << Captions::itemCaption(catalogue, i) << Captions::itemNote(catalogue, i);
    }
    texts << QString::fromLatin1(Captions::kConditionsTemplate) << QString::fromLatin1(Captions::kMeasuresNoteTemplate)
          << QString::fromLatin1(Captions::kStrategiesNoteTemplate);
    static const QRegularExpression shortForm(QStringLiteral("([A-Za-z]+\\.)|(\\*+)"));
    QSet<QString> used;
    for (const QString &text : texts) {
        for (auto match = shortForm.globalMatch(text); match.hasNext();)
            used << match.next().captured(0);
    }
    ASSERT_TRUE(used.contains(QStringLiteral("Magt.")));
    ASSERT_TRUE(used.contains(QStringLiteral("**")));
    for (const QString &form : used)
        EXPECT_TRUE(explained.contains(form)) << form.toStdString() << " is not in the glossary";
    for (const char *placeholder : {"Organizatinoal Conditions", "PMNote, StrategyNote"})
        EXPECT_TRUE(explained.contains(QString::fromLatin1(placeholder))) << placeholder;
}

}  // namespace

#include "userguide_test.moc"

// The program's start-up: the order in which messages, the main window and
// the welcome dialog appear, and the form it leaves behind.

#include "guitestfixture.h"

#include "formlistwidget.h"
#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "scripteddesktop.h"
#include "startupnotices.h"
#include "statictext.h"
#include "welcomedialog.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

namespace {

bool primaryScreenIsSmall()
{
    return MainWindow::IsLowResolution(
        WorkArea::fromAvailableGeometry(QGuiApplication::primaryScreen()->availableGeometry()));
}

struct StartupCase {
    const char *name;
    bool paras;
    bool matrices;
    QStringList loaderMessages;
};

class StartupTest : public GuiTest, public ::testing::WithParamInterface<StartupCase>
{
};

TEST_P(StartupTest, MessagesBeforeTheWindowThenTheWelcomeDialogOverTheFilledForm)
{
    const StartupCase &c = GetParam();
    const KnowledgeBaseFixture kb = smallKnowledgeBase();
    if (c.paras)
        writeFile(path(QStringLiteral("paras.txt")), kb.parasText());
    if (c.matrices)
        writeFile(path(QStringLiteral("matrices.txt")), kb.matricesText());
    startAsIs();

    // Each loader's sentence first, then the folder searched and how to name
    // another.
    const QString lookedIn =
        QString::fromLatin1(StartupNotices::kLookedIn).arg(QDir::toNativeSeparators(QDir(path(".")).absolutePath()));
    ASSERT_TRUE(lookedIn.contains(QStringLiteral("--knowledge-base")));
    QStringList expected;
    if (primaryScreenIsSmall())
        expected << QStringLiteral("warning: ") + QString::fromLatin1(Messages::kLowResolution);
    for (const QString &message : c.loaderMessages)
        expected << QStringLiteral("notice: ") + message + QLatin1Char('\n') + lookedIn;
    expected << QStringLiteral("IDD_INTRO");
    ASSERT_EQ(startupLog, expected);

    const auto &shown = startupDialogs;
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_FALSE(shown[i].mainWindowVisible) << "before the window: " << shown[i].text.toStdString();
        EXPECT_EQ(shown[i].title, QStringLiteral("Quendrel"));
    }
    EXPECT_TRUE(shown.back().mainWindowVisible);
    EXPECT_EQ(shown.back().parent, frame());
    EXPECT_EQ(shown.back().title, QStringLiteral("Welcome to Quendrel"));

    // The form holds what the same start-up gives without any window.
    ScriptedDesktop quiet;
    ScreeningForm twin(quiet);
    twin.OnInitialUpdate(QStringLiteral("."));
    EXPECT_EQ(describe(form()), describe(twin));
    EXPECT_EQ(quiet.notices, c.loaderMessages);
    EXPECT_FALSE(form().model().isModified());

    // And the view shows it.
    for (int l = 0; l < kFormListCount; ++l) {
        const FormListWidget *list = listWidget(static_cast<FormList>(l));
        EXPECT_EQ(list->verticalScrollBar()->maximum(), std::max(0, list->listBox().GetCount() - list->visibleRows()));
    }
    for (int t = 0; t < kFormTextCount; ++t)
        EXPECT_EQ(view()->textLabel(static_cast<FormText>(t))->text(), form().text(static_cast<FormText>(t)));
}

INSTANTIATE_TEST_SUITE_P(
    KnowledgeBaseFiles, StartupTest,
    ::testing::Values(StartupCase{"BothFiles", true, true, {}},
                      StartupCase{"NoParameterFile", false, true, {QString::fromLatin1(Messages::kParametersNotFound)}},
                      StartupCase{"NoMatrixFile", true, false, {QString::fromLatin1(Messages::kMatricesNotFound)}},
                      StartupCase{"NeitherFile",
                                  false,
                                  false,
                                  {QString::fromLatin1(Messages::kParametersNotFound),
                                   QString::fromLatin1(Messages::kMatricesNotFound)}}),
    [](const ::testing::TestParamInfo<StartupCase> &info) { return std::string(info.param.name); });

TEST_F(GuiTest, MainWindowHasItsCaptionADefaultSizeFittedToTheFormAndCanBeResized)
{
    start();
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->windowTitle(), QString::fromLatin1(Messages::kMainWindowCaption));

    // Shrunk from 1170 x 710 until the client area is the form, never grown;
    // the status line sits below the form.
    const QSize formSize = view()->size();
    EXPECT_EQ(formSize, QSize(1157, 624));
    EXPECT_EQ(frame()->centralWidget()->size(), formSize);
    EXPECT_EQ(frame()->size(), QSize(1157, 624 + frame()->menuBar()->height() + frame()->statusBar()->height()));
    EXPECT_LE(frame()->height(), MainWindow::kHeight);
    // For a projector or a large screen the window can be resized and
    // maximised.
    EXPECT_NE(frame()->minimumSize(), frame()->maximumSize());

    const Qt::WindowFlags flags = frame()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(GuiTest, MainWindowIsPlacedByThePrimaryScreensWorkArea)
{
    start();
    const QPoint expected = MainWindow::FramePosition(
        WorkArea::fromAvailableGeometry(QGuiApplication::primaryScreen()->availableGeometry()));
    EXPECT_EQ(frame()->pos(), expected);
}

// A project named on the command line opens after the welcome dialog, as
// Open Project opens one: a step, or refused with Open's message.
struct CommandLineProjectCase {
    const char *name;
    QByteArray file;  // written as the project; none when empty
    bool opens;
};

class CommandLineProjectTest : public GuiTest, public ::testing::WithParamInterface<CommandLineProjectCase>
{
};

TEST_P(CommandLineProjectTest, OpensAfterTheWelcomeDialogAsOpenProjectDoes)
{
    const CommandLineProjectCase &c = GetParam();
    smallKnowledgeBase().writeTo(path(QStringLiteral(".")));
    const QString project = path(QStringLiteral("screening.dtt"));
    if (!c.file.isEmpty())
        writeFile(project, c.file);
    startAsIs({QStringLiteral("."), project});

    QStringList expected;
    if (primaryScreenIsSmall())
        expected << QStringLiteral("warning: ") + QString::fromLatin1(Messages::kLowResolution);
    expected << QStringLiteral("IDD_INTRO");
    // Open's message, then the file named.
    if (!c.opens)
        expected << QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileReadFailed) + QLatin1Char('\n') +
                        QString::fromLatin1(StartupNotices::kProjectNamed).arg(QDir::toNativeSeparators(project));
    EXPECT_EQ(startupLog, expected);

    ScriptedDesktop quiet;
    ScreeningForm twin(quiet);
    twin.OnInitialUpdate(QStringLiteral("."));
    if (c.opens)
        twin.model().setWorkingBlock(c.file);
    twin.RefreshLists(RefreshArguments::everyList());
    EXPECT_EQ(describe(form()), describe(twin));
    EXPECT_EQ(form().model().workingBlock(), twin.model().workingBlock());
    EXPECT_FALSE(form().model().isModified());
    for (int t = 0; t < kFormTextCount; ++t)
        EXPECT_EQ(view()->textLabel(static_cast<FormText>(t))->text(), form().text(static_cast<FormText>(t)));
    EXPECT_EQ(frame()->command(QStringLiteral("ID_EDIT_UNDO"))->text(),
              c.opens ? QStringLiteral("&Undo Open Project") : QStringLiteral("&Undo"));
    EXPECT_EQ(app().recentProjects().paths().contains(project), c.opens);
    app().recentProjects().clear();
}

INSTANTIATE_TEST_SUITE_P(ProjectNamed, CommandLineProjectTest,
                         ::testing::Values(CommandLineProjectCase{"AProject", QByteArray(kMatrixSetBytes, '\0'), true},
                                           CommandLineProjectCase{"NotAProject", QByteArray("not a project"), false},
                                           CommandLineProjectCase{"Missing", QByteArray(), false}),
                         [](const ::testing::TestParamInfo<CommandLineProjectCase> &info) {
                             return std::string(info.param.name);
                         });

// --knowledge-base takes the three files from its folder instead of the
// current one.
TEST_F(GuiTest, TheKnowledgeBaseFolderGivenTakesThePlaceOfTheCurrentOne)
{
    const QString folder = path(QStringLiteral("agency kb"));
    ASSERT_TRUE(QDir().mkpath(folder));
    KnowledgeBaseFixture kb = smallKnowledgeBase();
    kb.name(Catalogue::Goals, 0) = QStringLiteral("Goal of the agency");
    kb.writeTo(folder);
    QImage logo(12, 10, QImage::Format_RGB32);
    logo.fill(Qt::darkRed);
    ASSERT_TRUE(logo.save(folder + QStringLiteral("/logo.bmp"), "BMP"));
    QSize shown;
    script.inspect = [&](QDialog &dialog) {
        if (auto *intro = qobject_cast<WelcomeDialog *>(&dialog))
            shown = intro->logo()->pixmap().size();
    };

    startAsIs({folder, std::nullopt});
    EXPECT_EQ(startupLog.filter(QStringLiteral("notice:")), QStringList{});
    EXPECT_EQ(form().list(FormList::Goals).GetText(0), QStringLiteral("Goal of the agency\n"));
    EXPECT_EQ(form().knowledgeBaseFolder(), QDir(folder).absolutePath());
    EXPECT_EQ(shown, QSize(12, 10));
}

// Asking the program for its help or version, or giving it a wrong
// argument, ends it before any window: no display is needed.
TEST(Executable, HelpVersionAndUsageErrorsNeedNoDisplay)
{
    struct Case {
        QStringList arguments;
        int status;
        QByteArray out;  // the start of standard output
        QByteArray err;  // the start of standard error
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "usage: quendrel [--knowledge-base DIR] [PROJECT]\n", ""},
        {{QStringLiteral("--version")}, 0, "quendrel " QUENDREL_VERSION "\n", ""},
        {{QStringLiteral("--bogus")}, 2, "", "quendrel: unknown option --bogus\nusage: quendrel"},
        {{QStringLiteral("a.dtt"), QStringLiteral("b.dtt")},
         2,
         "",
         "quendrel: only one project can be opened\nusage: quendrel"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // A platform that needs a display, had the program got as far as asking.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUENDREL_EXECUTABLE), c.arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status);
        const QByteArray out = program.readAllStandardOutput();
        const QByteArray err = program.readAllStandardError();
        EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
        EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
        EXPECT_EQ(out.isEmpty(), c.out.isEmpty());
        EXPECT_EQ(err.isEmpty(), c.err.isEmpty()) << err.toStdString();
    }
}

// The desktop program, started with a project to open, comes up to the
// painted welcome dialog, where the start-up probe ends it.
TEST(Executable, StartsWithACommandLineArgumentAndPaintsTheWelcomeDialog)
{
    QTemporaryDir dir;
    smallKnowledgeBase().writeTo(dir.path());
    writeFile(dir.filePath(QStringLiteral("named.dtt")), QByteArray(kMatrixSetBytes, '\0'));

    // A screen large enough for no low-resolution warning, which would wait
    // for a person.
    const QString screens = dir.filePath(QStringLiteral("screens.json"));
    writeFile(screens, R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");

    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Named from the working folder: a drive letter's colon would end the
    // platform's arguments on Windows.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=screens.json"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PROBED_QUENDREL_EXECUTABLE), {QStringLiteral("named.dtt")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardOutput().startsWith("first-paint-ns "));
}

}  // namespace

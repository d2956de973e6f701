// Where the program finds its knowledge base when started from anywhere (a
// file manager, xdg-open, a terminal in another folder), and what it says
// when it finds none: the project is never applied to a knowledge base that
// failed to load.

#include "guitestfixture.h"

#include "knowledgebasechoice.h"
#include "mainwindow.h"
#include "messages.h"
#include "projectstatusbar.h"
#include "startupnotices.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// An install tree: <prefix>/bin and, when asked, the knowledge base where the
// build puts it beside (the program's folder itself on Windows).
struct InstallTree {
    QTemporaryDir dir;
    QString bin() const { return dir.filePath(QStringLiteral("prefix/bin")); }
    QString knowledgeBase() const { return KnowledgeBaseChoice::installedFolder(bin()); }

    explicit InstallTree(bool withKnowledgeBase)
    {
        EXPECT_TRUE(QDir().mkpath(bin()));
        if (withKnowledgeBase) {
            EXPECT_TRUE(QDir().mkpath(knowledgeBase()));
            KnowledgeBaseFixture kb = smallKnowledgeBase();
            kb.name(Catalogue::Goals, 0) = QStringLiteral("Installed goal");
            kb.writeTo(knowledgeBase());
        }
    }
};

TEST(KnowledgeBaseChoice, TheInstalledOneLiesBesideTheProgramsFolder)
{
    const QString folder = KnowledgeBaseChoice::installedFolder(QStringLiteral("/opt/q/bin"));
#ifdef Q_OS_WIN
    EXPECT_EQ(folder, QStringLiteral("/opt/q/bin"));
#else
    EXPECT_EQ(folder, QStringLiteral("/opt/q/share/quendrel"));
#endif
}

struct ChoiceCase {
    const char *name;
    bool given;
    const char *currentHolds;  // "", "paras.txt", "matrices.txt" or "both"
    bool installed;
    const char *chosen;  // "given", "current" or "installed"
};

void PrintTo(const ChoiceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(ChoiceTest, TheFolderGivenThenTheCurrentOneThenTheInstalledOne)
{
    const ChoiceCase &c = GetParam();
    InstallTree tree(c.installed);
    const QString current = tree.dir.filePath(QStringLiteral("somewhere else"));
    const QString given = tree.dir.filePath(QStringLiteral("named"));
    ASSERT_TRUE(QDir().mkpath(current));
    ASSERT_TRUE(QDir().mkpath(given));
    const QString holds = QString::fromLatin1(c.currentHolds);
    for (const char *file : {"paras.txt", "matrices.txt"}) {
        if (holds == QLatin1String("both") || holds == QLatin1String(file))
            writeFile(QDir(current).filePath(QString::fromLatin1(file)), "x");
    }

    const KnowledgeBaseChoice choice =
        KnowledgeBaseChoice::choose(c.given ? std::optional<QString>(given) : std::nullopt, current, tree.bin());
    const QString chosen = QString::fromLatin1(c.chosen);
    if (chosen == QLatin1String("given")) {
        EXPECT_EQ(choice.folder, QDir(given).absolutePath());
        EXPECT_EQ(choice.source, KnowledgeBaseChoice::Source::Given);
    } else if (chosen == QLatin1String("current")) {
        EXPECT_EQ(choice.folder, QDir(current).absolutePath());
        EXPECT_EQ(choice.source, KnowledgeBaseChoice::Source::CurrentFolder);
    } else {
        EXPECT_EQ(choice.folder, QDir(tree.knowledgeBase()).absolutePath());
        EXPECT_EQ(choice.source, KnowledgeBaseChoice::Source::Installed);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ChoiceTest,
                         ::testing::Values(
                             // --knowledge-base wins over both, even over an empty folder.
                             ChoiceCase{"GivenOverBoth", true, "both", true, "given"},
                             ChoiceCase{"GivenEmpty", true, "", true, "given"},
                             // The current folder keeps its priority.
                             ChoiceCase{"CurrentOverInstalled", false, "both", true, "current"},
                             // A folder with one of the files is a knowledge base with a file
                             // missing: its notice says which, rather than another being used.
                             ChoiceCase{"CurrentWithParasOnly", false, "paras.txt", true, "current"},
                             ChoiceCase{"CurrentWithMatricesOnly", false, "matrices.txt", true, "current"},
                             ChoiceCase{"InstalledFromAnywhere", false, "", true, "installed"},
                             // Nothing anywhere: the current folder, whose notices name it.
                             ChoiceCase{"Nowhere", false, "", false, "current"}),
                         [](const ::testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

QStringList startupWarning()
{
    const bool small = MainWindow::IsLowResolution(
        WorkArea::fromAvailableGeometry(QGuiApplication::primaryScreen()->availableGeometry()));
    return small ? QStringList{QStringLiteral("warning: ") + QString::fromLatin1(Messages::kLowResolution)}
                 : QStringList{};
}

// A project double-clicked in a file manager, or named from a folder with no
// knowledge base: the installed one is used, and the status line says so.
TEST_F(GuiTest, AProjectOpenedFromAnywhereUsesTheInstalledKnowledgeBase)
{
    InstallTree tree(true);
    const QString project = path(QStringLiteral("screening.dtt"));
    QByteArray cells(kMatrixSetBytes, '\0');
    cells[0] = 1;  // the first goal's link to the first objective
    writeFile(project, cells);

    QuendrelApplication::StartOptions options;
    options.project = project;
    options.programFolder = tree.bin();
    startAsIs(options);

    EXPECT_EQ(startupLog, startupWarning() << QStringLiteral("IDD_INTRO"));
    EXPECT_EQ(form().knowledgeBaseFolder(), QDir(tree.knowledgeBase()).absolutePath());
    EXPECT_FALSE(form().knowledgeBaseMissing());
    ASSERT_EQ(form().list(FormList::Goals).GetCount(), 1);
    EXPECT_EQ(form().list(FormList::Goals).GetText(0), QStringLiteral("Installed goal\n"));
    EXPECT_EQ(app().history().commands().currentProject(), project);
    const ProjectStatusBar *status = frame()->projectStatusBar();
    EXPECT_EQ(status->projectText(), QStringLiteral("Project: screening.dtt"));
    EXPECT_EQ(status->knowledgeBaseText(), QStringLiteral("Knowledge base: ") +
                                               QDir::toNativeSeparators(QDir(tree.knowledgeBase()).absolutePath()) +
                                               QStringLiteral(" (installed with Quendrel)"));
    app().recentProjects().clear();
}

// With no knowledge base anywhere, both notices name the folder searched,
// and the project is refused with a message that names it and the missing
// knowledge base; the lists stay empty.
TEST_F(GuiTest, WithNoKnowledgeBaseAnywhereTheProjectIsRefused)
{
    InstallTree tree(false);
    const QString project = path(QStringLiteral("screening.dtt"));
    writeFile(project, QByteArray(kMatrixSetBytes, '\1'));

    QuendrelApplication::StartOptions options;
    options.project = project;
    options.programFolder = tree.bin();
    startAsIs(options);

    const QString folder = QDir::toNativeSeparators(QDir(path(".")).absolutePath());
    const QString lookedIn = QString::fromLatin1(StartupNotices::kLookedIn).arg(folder);
    EXPECT_EQ(
        startupLog,
        startupWarning() << QStringLiteral("notice: %1\n%2").arg(QLatin1String(Messages::kParametersNotFound), lookedIn)
                         << QStringLiteral("notice: %1\n%2").arg(QLatin1String(Messages::kMatricesNotFound), lookedIn)
                         << QStringLiteral("IDD_INTRO")
                         << QStringLiteral("notice: ") + QString::fromLatin1(Messages::kProjectWithoutKnowledgeBase)
                                                             .arg(QDir::toNativeSeparators(project), folder));
    EXPECT_TRUE(form().knowledgeBaseMissing());
    for (int l = 0; l < kFormListCount; ++l)
        EXPECT_EQ(form().list(static_cast<FormList>(l)).GetCount(), 0) << l;
    EXPECT_EQ(app().history().commands().currentProject(), std::nullopt);
    EXPECT_EQ(frame()->command(QStringLiteral("ID_EDIT_UNDO"))->text(), QStringLiteral("&Undo"));
    EXPECT_FALSE(app().recentProjects().paths().contains(project));

    // Open Project refuses it the same way.
    script.typeFileName(QStringLiteral("screening.dtt"));
    frame()->command(QStringLiteral("ID_FILE_OPEN"))->trigger();
    EXPECT_EQ(
        script.log().value(1),
        QStringLiteral("notice: ") +
            QString::fromLatin1(Messages::kProjectWithoutKnowledgeBase).arg(QDir::toNativeSeparators(project), folder));
    EXPECT_EQ(form().list(FormList::Goals).GetCount(), 0);
}

// A file named on the command line that is not a project: Open's message,
// then the file's name.
TEST_F(GuiTest, AProjectNamedThatCannotBeReadIsNamedInTheNotice)
{
    smallKnowledgeBase().writeTo(path(QStringLiteral(".")));
    const QString project = path(QStringLiteral("not a project.dtt"));
    writeFile(project, "not a project");
    startAsIs({std::nullopt, project});
    EXPECT_EQ(startupLog.last(),
              QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileReadFailed) + QLatin1Char('\n') +
                  QString::fromLatin1(StartupNotices::kProjectNamed).arg(QDir::toNativeSeparators(project)));

    // Open Project's own message stays as it is: the user has just chosen the
    // file.
    script.typeFileName(QStringLiteral("not a project.dtt"));
    frame()->command(QStringLiteral("ID_FILE_OPEN"))->trigger();
    EXPECT_EQ(script.log().value(1), QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileReadFailed));
}

}  // namespace

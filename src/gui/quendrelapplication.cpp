/*
 * Builds the objects that live for the whole run and starts the program in a fixed order. The
 * constructor makes form, commands, history and recovery, each on the ones before it, adds every
 * project file used to the recent projects, and finishes recovery before the program ends.
 * InitInstance places the main window on the primary screen's work area, loads the chosen
 * knowledge base, shows the window, offers recovery, runs the welcome dialog and opens a project
 * named at start last.
 */
#include "quendrelapplication.h"

#include "formview.h"
#include "formzoom.h"
#include "knowledgebasechoice.h"
#include "mainwindow.h"
#include "messages.h"
#include "projectinfo.h"
#include "projectstatusbar.h"
#include "startupnotices.h"
#include "userguide.h"
#include "welcomedialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>

QuendrelApplication::QuendrelApplication()
    : m_form(m_desktop), m_commands(m_form, m_desktop), m_history(m_form, m_commands), m_recovery(m_history, m_desktop)
{
    // Every project opened or saved, by whatever way, is a recent one.
    QObject::connect(&m_history, &ScreeningHistory::projectFileUsed, &m_recent, &RecentProjects::add);
    // Exit and the close box both end the program through the message
    // loop; Exit's question is answered before it leaves.
    m_desktop.setBeforeEnd([this] { m_recovery.finish(); });
}

QuendrelApplication::~QuendrelApplication() = default;

void QuendrelApplication::InitInstance()
{
    InitInstance(StartOptions());
}

void QuendrelApplication::InitInstance(const StartOptions &options)
{
    // Used only without a primary screen: a rectangle of the window's default size at the origin
    // stands in as the work area.
    QRect available(0, 0, MainWindow::kWidth, MainWindow::kHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    const QRect placement =
        MainWindow::PreCreateWindow(WorkArea::fromAvailableGeometry(available), m_desktop, m_bLowResolutionWarned);

    m_mainWindow = std::make_unique<MainWindow>(m_history, m_recent);
    // At actual size the window takes the computed placement and is then held inside the work
    // area; a zoomed form sizes the window to itself instead.
    if (m_mainWindow->zoom()->percent() == FormZoom::kActualSize) {
        m_mainWindow->move(placement.topLeft());
        m_mainWindow->resize(placement.size());
        m_mainWindow->KeepInsideWorkArea(available);
        m_mainWindow->ResizeParentToFit();
    } else {
        // A zoomed form: a window of its size, placed by the same rule.
        m_mainWindow->SizeToForm(available);
    }
    // owner() gives the window only once it is visible, so the loaders' notices below still stand
    // alone.
    m_desktop.setMainWindow(m_mainWindow.get());

    // An empty programFolder means the executable's folder, which also locates the user guide.
    const QString programFolder =
        options.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.programFolder;
    const KnowledgeBaseChoice knowledgeBase =
        KnowledgeBaseChoice::choose(options.knowledgeBase, QDir::currentPath(), programFolder);
    const QString lookedIn =
        StartupNotices::text(StartupNotices::kLookedIn).arg(QDir::toNativeSeparators(knowledgeBase.folder));
    // A notice that parameters or matrices are missing gets the folder looked in appended;
    // clearing right after loading keeps later notices bare.
    for (const char *missing : {Messages::kParametersNotFound, Messages::kMatricesNotFound})
        m_desktop.setNoticeAddition(Messages::text(missing), lookedIn);
    m_mainWindow->view()->OnInitialUpdate(knowledgeBase.folder);
    m_desktop.clearNoticeAdditions();
    m_mainWindow->projectStatusBar()->setKnowledgeBaseInstalled(knowledgeBase.source ==
                                                                KnowledgeBaseChoice::Source::Installed);

    m_userGuide = UserGuide::installedPath(programFolder);
    QObject::connect(m_mainWindow->command(QStringLiteral("ID_HELP_USER_GUIDE")), &QAction::triggered,
                     m_mainWindow.get(), [this] { UserGuide::show(m_userGuide, m_desktop); });

    m_mainWindow->setWindowTitle(Messages::text(Messages::kMainWindowCaption));
    m_mainWindow->show();
    m_mainWindow->repaint();

    if (m_recovery.start(RecoveryFolder::standardPath(), options.offerRecovery))
        m_mainWindow->view()->UpdateFromForm();

    WelcomeDialog intro(m_mainWindow.get(), m_form.knowledgeBaseFolder());
    QtDesktop::execModal(intro);

    // A read failure of the project named at start names that file; the addition is removed again
    // so later failures do not.
    if (options.project) {
        m_desktop.setNoticeAddition(
            Messages::text(Messages::kFileReadFailed),
            StartupNotices::text(StartupNotices::kProjectNamed).arg(QDir::toNativeSeparators(*options.project)));
        m_history.OpenProjectFile(*options.project);
        m_desktop.clearNoticeAdditions();
    }
}

void QuendrelApplication::describeApplication()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(Messages::kApplicationTitle));
    QCoreApplication::setApplicationName(QString::fromLatin1(Messages::kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProjectInfo::kVersion));
    // The desktop finds the entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ProjectInfo::kApplicationId));
}

#include "quendrelapp.h"

#include "accessiblefactory.h"
#include "applicationicon.h"
#include "deferredstyleicons.h"
#include "displaycheck.h"
#include "formzoom.h"
#include "introdlg.h"
#include "knowledgebasechoice.h"
#include "mainframe.h"
#include "messages.h"
#include "programarguments.h"
#include "projectinfo.h"
#include "projectstatusbar.h"
#include "quendrelview.h"
#include "startupnotices.h"
#include "toolplatform.h"
#include "userguide.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QtMessageHandler g_qtMessages = nullptr;

// While the application object is made: Qt ends the program when it cannot
// reach the window system (a DISPLAY that no server answers), with advice
// that does not apply; the program ends it with its own line instead.
void endWithoutDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(DisplayCheck::kNoDisplay, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_qtMessages(type, context, message);
}

}  // namespace

CQuendrelApp::CQuendrelApp()
    : m_form(m_desktop), m_commands(m_form, m_desktop), m_history(m_form, m_commands), m_recovery(m_history, m_desktop)
{
    // Every project opened or saved, by whatever way, is a recent one.
    QObject::connect(&m_history, &ScreeningHistory::projectFileUsed, &m_recent, &RecentProjects::add);
    // Exit ends the process at once; the close box returns through the
    // destructors.
    m_desktop.setBeforeEnd([this] { m_recovery.finish(); });
}

CQuendrelApp::~CQuendrelApp() = default;

bool CQuendrelApp::InitInstance()
{
    return InitInstance(StartOptions());
}

bool CQuendrelApp::InitInstance(const StartOptions &options)
{
    QRect available(0, 0, CMainFrame::kWidth, CMainFrame::kHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    const QRect placement =
        CMainFrame::PreCreateWindow(WorkArea::fromAvailableGeometry(available), m_desktop, m_bLowResolutionWarned);

    m_mainFrame = std::make_unique<CMainFrame>(m_history, m_recent);
    if (m_mainFrame->zoom()->percent() == FormZoom::kActualSize) {
        m_mainFrame->move(placement.topLeft());
        m_mainFrame->resize(placement.size());
        m_mainFrame->KeepInsideWorkArea(available);
        m_mainFrame->ResizeParentToFit();
    } else {
        // A zoomed form: a window of its size, placed by the same rule.
        m_mainFrame->SizeToForm(available);
    }
    m_desktop.setMainWindow(m_mainFrame.get());

    const QString programFolder =
        options.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.programFolder;
    const KnowledgeBaseChoice knowledgeBase =
        KnowledgeBaseChoice::choose(options.knowledgeBase, QDir::currentPath(), programFolder);
    const QString lookedIn =
        QString::fromLatin1(StartupNotices::kLookedIn).arg(QDir::toNativeSeparators(knowledgeBase.folder));
    for (const char *missing : {Messages::kParametersNotFound, Messages::kMatricesNotFound})
        m_desktop.setNoticeAddition(QString::fromLatin1(missing), lookedIn);
    m_mainFrame->view()->OnInitialUpdate(knowledgeBase.folder);
    m_desktop.clearNoticeAdditions();
    m_mainFrame->projectStatusBar()->setKnowledgeBaseInstalled(knowledgeBase.source ==
                                                               KnowledgeBaseChoice::Source::Installed);

    m_userGuide = UserGuide::installedPath(programFolder);
    QObject::connect(m_mainFrame->command(QStringLiteral("ID_HELP_USER_GUIDE")), &QAction::triggered, m_mainFrame.get(),
                     [this] { UserGuide::show(m_userGuide, m_desktop); });

    m_mainFrame->setWindowTitle(QString::fromLatin1(Messages::kMainWindowCaption));
    m_mainFrame->show();
    m_mainFrame->repaint();

    if (m_recovery.start(RecoveryFolder::standardPath(), options.offerRecovery))
        m_mainFrame->view()->UpdateFromForm();

    CIntroDlg intro(m_mainFrame.get(), m_form.knowledgeBaseFolder());
    QtDesktop::execModal(intro);

    if (options.project) {
        m_desktop.setNoticeAddition(
            QString::fromLatin1(Messages::kFileReadFailed),
            QString::fromLatin1(StartupNotices::kProjectNamed).arg(QDir::toNativeSeparators(*options.project)));
        m_history.OpenProjectFile(*options.project);
        m_desktop.clearNoticeAdditions();
    }
    return true;
}

void CQuendrelApp::describeApplication()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(Messages::kApplicationTitle));
    QCoreApplication::setApplicationName(QString::fromLatin1(Messages::kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProjectInfo::kVersion));
    // The desktop finds the entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ProjectInfo::kApplicationId));
}

int CQuendrelApp::Main(int argc, char **argv, const std::function<void(CQuendrelApp &)> &started)
{
    ProgramArguments arguments;
    if (const std::optional<ToolCommandLine::Exit> exit = arguments.parse(ToolCommandLine::arguments(argc, argv))) {
        ToolPlatform::prepareStreamsOfAWindowedProgram();
        return ToolCommandLine::finish(*exit);
    }

    // The application object sees Qt's options only, and keeps the strings
    // for the whole run.
    std::vector<QByteArray> qtArguments;
    for (const QString &argument : std::as_const(arguments.qtArguments))
        qtArguments.push_back(QFile::encodeName(argument));
    std::vector<char *> qtArgv;
    for (QByteArray &argument : qtArguments)
        qtArgv.push_back(argument.data());
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);

    // Decided before the application object is made, which would abort.
    if (DisplayCheck::needsDisplayServer()) {
        if (DisplayCheck::lacksDisplay(arguments.qtArguments, QProcessEnvironment::systemEnvironment())) {
            std::fputs(DisplayCheck::kNoDisplay, stderr);
            return 1;
        }
        g_qtMessages = qInstallMessageHandler(endWithoutDisplay);
    }
    QApplication application(qtArgc, qtArgv.data());
    if (g_qtMessages)
        qInstallMessageHandler(g_qtMessages);
    DeferredStyleIcons::install();
    describeApplication();
    // Every window of the program shows it, the main window too.
    QApplication::setWindowIcon(applicationIcon());
    installAccessibleFactory();
    CQuendrelApp app;
    StartOptions options;
    if (arguments.knowledgeBaseGiven)
        options.knowledgeBase = arguments.knowledgeBase;
    options.project = arguments.project;
    options.offerRecovery = arguments.offerRecovery;
    if (!app.InitInstance(options))
        return 0;
    if (started)
        started(app);
    return QApplication::exec();
}

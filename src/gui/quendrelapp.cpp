#include "quendrelapp.h"

#include "accessiblefactory.h"
#include "applicationicon.h"
#include "deferredstyleicons.h"
#include "introdlg.h"
#include "mainframe.h"
#include "messages.h"
#include "programarguments.h"
#include "projectinfo.h"
#include "quendrelview.h"
#include "toolplatform.h"

#include <QApplication>
#include <QFile>
#include <QScreen>

#include <vector>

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
    m_mainFrame->move(placement.topLeft());
    m_mainFrame->resize(placement.size());
    m_mainFrame->KeepInsideWorkArea(available);
    m_desktop.setMainWindow(m_mainFrame.get());

    m_mainFrame->ResizeParentToFit();
    m_mainFrame->view()->OnInitialUpdate(options.knowledgeBase);

    m_mainFrame->setWindowTitle(QString::fromLatin1(Messages::kMainWindowCaption));
    m_mainFrame->show();
    m_mainFrame->repaint();

    if (m_recovery.start(RecoveryFolder::standardPath(), options.offerRecovery))
        m_mainFrame->view()->UpdateFromForm();

    CIntroDlg intro(m_mainFrame.get(), m_form.knowledgeBaseFolder());
    QtDesktop::execModal(intro);

    if (options.project)
        m_history.OpenProjectFile(*options.project);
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

    QApplication application(qtArgc, qtArgv.data());
    DeferredStyleIcons::install();
    describeApplication();
    // Every window of the program shows it, the main window too.
    QApplication::setWindowIcon(applicationIcon());
    installAccessibleFactory();
    CQuendrelApp app;
    if (!app.InitInstance(StartOptions{arguments.knowledgeBase, arguments.project, arguments.offerRecovery}))
        return 0;
    if (started)
        started(app);
    return QApplication::exec();
}

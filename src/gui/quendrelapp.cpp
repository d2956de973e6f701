#include "quendrelapp.h"

#include "accessiblefactory.h"
#include "applicationicon.h"
#include "deferredstyleicons.h"
#include "introdlg.h"
#include "mainframe.h"
#include "messages.h"
#include "projectinfo.h"
#include "quendrelview.h"

#include <QApplication>
#include <QScreen>

CQuendrelApp::CQuendrelApp() : m_form(m_desktop), m_commands(m_form, m_desktop)
{
}

CQuendrelApp::~CQuendrelApp() = default;

bool CQuendrelApp::InitInstance()
{
    QRect available(0, 0, CMainFrame::kWidth, CMainFrame::kHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    const QRect placement =
        CMainFrame::PreCreateWindow(WorkArea::fromAvailableGeometry(available), m_desktop, m_bLowResolutionWarned);

    m_mainFrame = std::make_unique<CMainFrame>(m_form, m_commands);
    m_mainFrame->move(placement.topLeft());
    m_mainFrame->resize(placement.size());
    m_mainFrame->KeepInsideWorkArea(available);
    m_desktop.setMainWindow(m_mainFrame.get());

    m_mainFrame->ResizeParentToFit();
    m_mainFrame->view()->OnInitialUpdate(QStringLiteral("."));

    m_mainFrame->setWindowTitle(QString::fromLatin1(Messages::kMainWindowCaption));
    m_mainFrame->show();
    m_mainFrame->repaint();

    CIntroDlg intro(m_mainFrame.get());
    QtDesktop::execModal(intro);
    return true;
}

int CQuendrelApp::Main(int argc, char **argv)
{
    QApplication application(argc, argv);
    DeferredStyleIcons::install();
    QApplication::setApplicationName(QString::fromLatin1(Messages::kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(ProjectInfo::kVersion));
    // The desktop finds the entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ProjectInfo::kApplicationId));
    // Every window of the program shows it, the main window too.
    QApplication::setWindowIcon(applicationIcon());
    installAccessibleFactory();
    CQuendrelApp app;
    if (!app.InitInstance())
        return 0;
    return QApplication::exec();
}

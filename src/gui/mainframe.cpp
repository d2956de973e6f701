#include "mainframe.h"

#include "aboutdlg.h"
#include "desktop.h"
#include "fixedwindow.h"
#include "messages.h"
#include "qtdesktop.h"
#include "quendrelview.h"
#include "screening/projectcommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScrollArea>

#include <algorithm>

QPoint CMainFrame::FramePosition(const WorkArea &workArea)
{
    // Integer division truncates toward zero, also for negative halves.
    return QPoint((workArea.right - workArea.left - kWidth) / 2, (workArea.bottom - workArea.top - kHeight) / 2);
}

bool CMainFrame::IsLowResolution(const WorkArea &workArea)
{
    return workArea.right < kMinimumRight || workArea.bottom < kMinimumBottom;
}

QRect CMainFrame::FitIntoWorkArea(const QRect &placement, const QRect &workArea, const QMargins &frame)
{
    // One dimension: the outer edge's position and the inner size, with the
    // frame's two sides and the work area's extent in that dimension.
    const auto fit = [](int position, int size, int frameSides, int start, int extent) {
        if (position >= start && position + frameSides + size <= start + extent)
            return std::pair(position, size);
        const int fitted = std::max(0, std::min(size, extent - frameSides));
        const int last = std::max(start, start + extent - frameSides - fitted);
        return std::pair(std::clamp(position, start, last), fitted);
    };
    const auto [x, width] =
        fit(placement.x(), placement.width(), frame.left() + frame.right(), workArea.x(), workArea.width());
    const auto [y, height] =
        fit(placement.y(), placement.height(), frame.top() + frame.bottom(), workArea.y(), workArea.height());
    return QRect(x, y, width, height);
}

QRect CMainFrame::PreCreateWindow(const WorkArea &workArea, Desktop &desktop, bool &warningShown)
{
    if (IsLowResolution(workArea) && !warningShown) {
        desktop.ShowWarning(QString::fromLatin1(Messages::kLowResolution));
        warningShown = true;
    }
    return QRect(FramePosition(workArea), QSize(kWidth, kHeight));
}

CMainFrame::CMainFrame(ScreeningForm &form, ProjectCommands &commands, QWidget *parent)
    : QMainWindow(parent), m_commands(commands)
{
    setWindowFlags(fixedWindowFlags(Qt::Window));
    setWindowTitle(QString::fromLatin1(Messages::kApplicationTitle));

    m_view = new CQuendrelView(form, commands);
    // The form scrolls in a dimension in which the client area is smaller.
    m_client = new QScrollArea(this);
    m_client->setFrameShape(QFrame::NoFrame);
    // Only the form's lists and buttons take the keyboard.
    m_client->setFocusPolicy(Qt::NoFocus);
    m_client->setWidgetResizable(false);
    m_client->setWidget(m_view);
    setCentralWidget(m_client);

    createMenus();
    createAccelerators();
    resize(kWidth, kHeight);

    // A control that takes the keyboard is scrolled into view, however it
    // got there: Tab, a click, a screen reader.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showFocusedControl(now); });
}

CMainFrame::~CMainFrame()
{
    disconnect(m_focusWatch);
}

void CMainFrame::createMenus()
{
    struct MenuCommand {
        const char *text;
        const char *name;
        void (CQuendrelView::*handler)();
    };
    static const MenuCommand projectCommands[] = {
        {"New Project", "ID_FILE_NEW", &CQuendrelView::OnFileNew},
        {"Open Project", "ID_FILE_OPEN", &CQuendrelView::OnFileOpen},
        {"Save Project", "ID_FILE_SAVE", &CQuendrelView::OnFileSave},
        {"Generate Project Report (Level 1)", "ID_PROJECT_REPORT_LEVEL1", &CQuendrelView::OnProjectReportLevel1},
        {"Generate Project Report (Level 2)", "ID_PROJECT_REPORT_LEVEL2", &CQuendrelView::OnProjectReportLevel2},
        {"Explain Suggestions...", "ID_PROJECT_EXPLAIN_SUGGESTIONS", &CQuendrelView::OnProjectExplainSuggestions},
        {nullptr, nullptr, nullptr},
        {"Exit", "ID_APP_EXIT", &CQuendrelView::OnAppExit},
    };

    QMenu *project = menuBar()->addMenu(QStringLiteral("Project"));
    project->setObjectName(QStringLiteral("Project"));
    for (const MenuCommand &item : projectCommands) {
        if (!item.text) {
            project->addSeparator();
            continue;
        }
        QAction *action = project->addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, m_view, item.handler);
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    QAction *about = help->addAction(QStringLiteral("&About Quendrel..."));
    about->setObjectName(QStringLiteral("ID_APP_ABOUT"));
    connect(about, &QAction::triggered, this, &CMainFrame::OnAppAbout);
}

void CMainFrame::createAccelerators()
{
    // Accelerators live on the frame rather than on the menu items, so that
    // the items carry no shortcut hint.
    struct Accelerator {
        const char *name;
        QList<QKeySequence> keys;
        void (CQuendrelView::*handler)();
    };
    const Accelerator accelerators[] = {
        {"ID_FILE_NEW", {QKeySequence(Qt::CTRL | Qt::Key_N)}, &CQuendrelView::OnFileNew},
        {"ID_FILE_OPEN", {QKeySequence(Qt::CTRL | Qt::Key_O)}, &CQuendrelView::OnFileOpen},
        {"ID_FILE_SAVE", {QKeySequence(Qt::CTRL | Qt::Key_S)}, &CQuendrelView::OnFileSave},
        // The edit and pane commands have no handler anywhere: their keys are
        // taken here so that no control acts on them.
        {"ID_EDIT_UNDO", {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}, nullptr},
        {"ID_EDIT_CUT", {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}, nullptr},
        {"ID_EDIT_COPY", {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}, nullptr},
        {"ID_EDIT_PASTE", {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}, nullptr},
        {"ID_NEXT_PANE", {QKeySequence(Qt::Key_F6)}, nullptr},
        {"ID_PREV_PANE", {QKeySequence(Qt::SHIFT | Qt::Key_F6)}, nullptr},
    };
    for (const Accelerator &accelerator : accelerators) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(accelerator.name) + QStringLiteral(" accelerator"));
        action->setShortcuts(accelerator.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (accelerator.handler)
            connect(action, &QAction::triggered, m_view, accelerator.handler);
        addAction(action);
    }
}

QAction *CMainFrame::command(const QString &name) const
{
    return findChild<QAction *>(name);
}

void CMainFrame::ResizeParentToFit()
{
    const int wrappedHeight = menuBar()->heightForWidth(width());
    const int menuHeight = wrappedHeight > 0 ? wrappedHeight : menuBar()->sizeHint().height();
    const QSize client(width(), height() - menuHeight);
    const QSize fitted = client.boundedTo(m_view->size());
    setFixedSize(fitted.width(), fitted.height() + menuHeight);
}

void CMainFrame::KeepInsideWorkArea(const QRect &workArea)
{
    m_workArea = workArea;
    m_fittedFrame.reset();
    fitIntoWorkArea();
}

void CMainFrame::fitIntoWorkArea()
{
    if (!m_workArea)
        return;
    // Until the window is on screen its frame is not known; it is taken as
    // none, and the window fitted again once it is.
    QMargins frame;
    if (isVisible()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    if (m_fittedFrame == frame)
        return;
    m_fittedFrame = frame;

    const QRect placement(pos(), size());
    const QRect fitted = FitIntoWorkArea(placement, *m_workArea, frame);
    if (fitted == placement)
        return;
    move(fitted.topLeft());
    if (fitted.size() == size())
        return;
    if (minimumSize() == maximumSize())
        setFixedSize(fitted.size());
    else
        resize(fitted.size());
}

void CMainFrame::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // Now that the frame is known, where the window system tells it at once.
    if (visible)
        fitIntoWorkArea();
}

void CMainFrame::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (isVisible())
        fitIntoWorkArea();
}

void CMainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        fitIntoWorkArea();
}

void CMainFrame::showFocusedControl(QWidget *focused)
{
    if (focused && m_view->isAncestorOf(focused))
        m_client->ensureWidgetVisible(focused);
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    QtDesktop::execModal(about);
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // While the text viewer is up the window takes no input, closing included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    m_commands.OfferToSaveBeforeClosing();
    event->accept();
}

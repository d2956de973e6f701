#include "mainwindow.h"

#include "aboutdialog.h"
#include "commands/projectcommands.h"
#include "desktop.h"
#include "formview.h"
#include "formzoom.h"
#include "messages.h"
#include "projectdrop.h"
#include "projectstatusbar.h"
#include "qtdesktop.h"
#include "recentprojects.h"
#include "recentprojectsmenu.h"
#include "reportcommands.h"
#include "screeninghistory.h"
#include "whywindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <functional>

QPoint MainWindow::FramePosition(const WorkArea &workArea)
{
    return FramePosition(workArea, QSize(kWidth, kHeight));
}

QPoint MainWindow::FramePosition(const WorkArea &workArea, QSize size)
{
    // Integer division truncates toward zero, also for negative halves.
    return QPoint((workArea.right - workArea.left - size.width()) / 2,
                  (workArea.bottom - workArea.top - size.height()) / 2);
}

bool MainWindow::IsLowResolution(const WorkArea &workArea)
{
    return workArea.right < kMinimumRight || workArea.bottom < kMinimumBottom;
}

QRect MainWindow::FitIntoWorkArea(const QRect &placement, const QRect &workArea, const QMargins &frame)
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

QRect MainWindow::PreCreateWindow(const WorkArea &workArea, Desktop &desktop, bool &warningShown)
{
    if (IsLowResolution(workArea) && !warningShown) {
        desktop.ShowWarning(Messages::text(Messages::kLowResolution));
        warningShown = true;
    }
    return QRect(FramePosition(workArea), QSize(kWidth, kHeight));
}

MainWindow::MainWindow(ScreeningHistory &history, RecentProjects &recent, QWidget *parent)
    : QMainWindow(parent),
      m_history(history),
      m_recent(recent),
      m_commands(history.commands()),
      m_reports(std::make_unique<ReportCommands>(history.form(), history.commands(), this))
{
    setWindowTitle(QString::fromLatin1(Messages::kApplicationTitle));

    m_zoom = new FormZoom(this);
    m_view = new FormView(history);
    m_view->setZoomPercent(m_zoom->percent());
    // The form scrolls in a dimension in which the client area is smaller,
    // and takes the room in one in which it is larger.
    m_client = new QScrollArea(this);
    m_client->setFrameShape(QFrame::NoFrame);
    // Only the form's lists and buttons take the keyboard.
    m_client->setFocusPolicy(Qt::NoFocus);
    m_client->setWidgetResizable(true);
    m_client->setWidget(m_view);
    setCentralWidget(m_client);
    m_statusBar = new ProjectStatusBar(history, this);
    setStatusBar(m_statusBar);

    createMenus();
    createAccelerators();
    new ProjectDrop(this, [&history](const QString &path) { history.OpenProjectFile(path); });
    resize(kWidth, kHeight);
    connect(m_zoom, &FormZoom::changed, this, &MainWindow::applyZoom);

    // A control that takes the keyboard is scrolled into view, however it
    // got there: Tab, a click, a screen reader.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showFocusedControl(now); });
}

MainWindow::~MainWindow()
{
    disconnect(m_focusWatch);
}

void MainWindow::createMenus()
{
    ProjectCommands &commands = m_commands;
    ScreeningHistory &history = m_history;
    ReportCommands &reports = *m_reports;
    struct MenuCommand {
        const char *text;
        const char *name;
        std::function<void()> handler;
    };
    const MenuCommand projectCommands[] = {
        {QT_TR_NOOP("New Project"), "ID_FILE_NEW", [&history] { history.RestartProject(tr("New Project")); }},
        {QT_TR_NOOP("Open Project"), "ID_FILE_OPEN", [&history] { history.OpenProject(); }},
        {QT_TR_NOOP("Save Project"), "ID_FILE_SAVE", [&commands] { commands.SaveProject(); }},
        {QT_TR_NOOP("Recent Projects"), "ID_FILE_MRU", nullptr},  // the submenu
        {QT_TR_NOOP("Generate Project Report (Level 1)"), "ID_PROJECT_REPORT_LEVEL1",
         [&commands] { commands.GenerateReport(false); }},
        {QT_TR_NOOP("Generate Project Report (Level 2)"), "ID_PROJECT_REPORT_LEVEL2",
         [&commands] { commands.GenerateReport(true); }},
        {QT_TR_NOOP("Explain Suggestions..."), "ID_PROJECT_EXPLAIN_SUGGESTIONS",
         [&commands] { commands.ExplainSuggestions(); }},
        {nullptr, nullptr, nullptr},
        // The report document, on paper or as a file to hand on.
        {QT_TR_NOOP("Print Report..."), "ID_FILE_PRINT", [&reports] { reports.PrintReport(); }},
        {QT_TR_NOOP("Print Preview..."), "ID_FILE_PRINT_PREVIEW", [&reports] { reports.PrintPreview(); }},
        {QT_TR_NOOP("Export Report as PDF..."), "ID_PROJECT_EXPORT_PDF", [&reports] { reports.ExportPdf(); }},
        {QT_TR_NOOP("Export Report as HTML..."), "ID_PROJECT_EXPORT_HTML", [&reports] { reports.ExportHtml(); }},
        {nullptr, nullptr, nullptr},
        {QT_TR_NOOP("Exit"), "ID_APP_EXIT", [&commands] { commands.ExitProgram(); }},
    };

    QMenu *project = menuBar()->addMenu(tr("Project"));
    project->setObjectName(QStringLiteral("Project"));
    for (const MenuCommand &item : projectCommands) {
        if (!item.text) {
            project->addSeparator();
        } else if (!item.handler) {
            project->addMenu(new RecentProjectsMenu(
                m_recent, [&history](const QString &path) { history.OpenProjectFile(path); }, project));
        } else {
            QAction *action = project->addAction(tr(item.text));
            action->setObjectName(QString::fromLatin1(item.name));
            connect(action, &QAction::triggered, this, item.handler);
        }
    }

    createEditMenu();
    createViewMenu();

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    // The user guide's key is the one every desktop program answers.
    QAction *guide = help->addAction(tr("Quendrel &Help"));
    guide->setObjectName(QStringLiteral("ID_HELP_USER_GUIDE"));
    guide->setShortcut(QKeySequence::HelpContents);
    if (!guide->shortcuts().contains(QKeySequence(Qt::Key_F1)))
        guide->setShortcuts(guide->shortcuts() << QKeySequence(Qt::Key_F1));
    guide->setShortcutContext(Qt::WindowShortcut);
    help->addSeparator();
    QAction *about = help->addAction(tr("&About Quendrel..."));
    about->setObjectName(QStringLiteral("ID_APP_ABOUT"));
    connect(about, &QAction::triggered, this, &MainWindow::OnAppAbout);
}

void MainWindow::createEditMenu()
{
    // The items say what they would take back or do again, and carry the
    // platform's keys for it; Ctrl+Z and Alt+Backspace undo everywhere.
    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("Edit"));
    QUndoStack &stack = m_history.stack();
    QAction *undo = stack.createUndoAction(edit, tr("&Undo"));
    undo->setObjectName(QStringLiteral("ID_EDIT_UNDO"));
    QList<QKeySequence> undoKeys = QKeySequence::keyBindings(QKeySequence::Undo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}) {
        if (!undoKeys.contains(key))
            undoKeys << key;
    }
    undo->setShortcuts(undoKeys);
    QAction *redo = stack.createRedoAction(edit, tr("&Redo"));
    redo->setObjectName(QStringLiteral("ID_EDIT_REDO"));
    redo->setShortcuts(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
}

void MainWindow::createViewMenu()
{
    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("View"));
    m_zoom->addActions(view);
    view->addSeparator();
    // Checked while the window is open; closing the window unchecks it.
    QAction *why = view->addAction(tr("&Why?"));
    why->setObjectName(QStringLiteral("ID_VIEW_WHY"));
    why->setCheckable(true);
    why->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    connect(why, &QAction::toggled, this, [this](bool open) {
        if (open)
            whyWindow()->open();
        else if (m_why)
            m_why->close();
    });
    // The keyboard's way into the window; Escape or F7 there comes back.
    QAction *go = view->addAction(tr("&Go to Why?"));
    go->setObjectName(QStringLiteral("ID_VIEW_GO_TO_WHY"));
    go->setShortcut(QKeySequence(Qt::Key_F7));
    connect(go, &QAction::triggered, this, [this] { whyWindow()->enter(); });
}

WhyWindow *MainWindow::whyWindow()
{
    if (!m_why) {
        m_why = new WhyWindow(m_history, *m_view, this);
        QAction *why = command(QStringLiteral("ID_VIEW_WHY"));
        connect(m_why, &WhyWindow::shownChanged, why, &QAction::setChecked);
    }
    return m_why;
}

void MainWindow::applyZoom()
{
    m_view->setZoomPercent(m_zoom->percent());
    SizeToForm(screen()->availableGeometry());
}

int MainWindow::chromeHeight() const
{
    const int wrappedHeight = menuBar()->heightForWidth(width());
    const int menuHeight = wrappedHeight > 0 ? wrappedHeight : menuBar()->sizeHint().height();
    return menuHeight + m_statusBar->sizeHint().height();
}

QSize MainWindow::sizeForForm() const
{
    return m_view->naturalSize() + QSize(0, chromeHeight());
}

void MainWindow::SizeToForm(const QRect &workArea)
{
    if (isMaximized() || isFullScreen())
        return;
    const QSize size = sizeForForm();
    // A window on screen keeps its centre; one yet to be shown goes where
    // the rule puts a window of its size.
    const QPoint topLeft = isVisible() ? pos() + QPoint((width() - size.width()) / 2, (height() - size.height()) / 2)
                                       : FramePosition(WorkArea::fromAvailableGeometry(workArea), size);
    move(topLeft);
    resize(size);
    KeepInsideWorkArea(workArea);
}

void MainWindow::createAccelerators()
{
    // Accelerators live on the frame rather than on the menu items, so that
    // the items carry no shortcut hint; each triggers its menu item.
    struct Accelerator {
        const char *name;
        QList<QKeySequence> keys;
        bool handled;
    };
    const Accelerator accelerators[] = {
        {"ID_FILE_NEW", {QKeySequence(Qt::CTRL | Qt::Key_N)}, true},
        {"ID_FILE_OPEN", {QKeySequence(Qt::CTRL | Qt::Key_O)}, true},
        {"ID_FILE_SAVE", {QKeySequence(Qt::CTRL | Qt::Key_S)}, true},
        {"ID_FILE_PRINT", QKeySequence::keyBindings(QKeySequence::Print), true},
        // The other edit commands and the pane commands have no handler
        // anywhere: their keys are taken here so that no control acts on
        // them. Undo's keys are its menu item's.
        {"ID_EDIT_CUT", {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}, false},
        {"ID_EDIT_COPY", {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}, false},
        {"ID_EDIT_PASTE", {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}, false},
        {"ID_NEXT_PANE", {QKeySequence(Qt::Key_F6)}, false},
        {"ID_PREV_PANE", {QKeySequence(Qt::SHIFT | Qt::Key_F6)}, false},
    };
    for (const Accelerator &accelerator : accelerators) {
        const QString name = QString::fromLatin1(accelerator.name);
        auto *action = new QAction(this);
        action->setObjectName(name + QStringLiteral(" accelerator"));
        action->setShortcuts(accelerator.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (accelerator.handled)
            connect(action, &QAction::triggered, command(name), &QAction::trigger);
        addAction(action);
    }
}

QAction *MainWindow::command(const QString &name) const
{
    return findChild<QAction *>(name);
}

void MainWindow::ResizeParentToFit()
{
    const int chrome = chromeHeight();
    const QSize client(width(), height() - chrome);
    const QSize fitted = client.boundedTo(m_view->naturalSize());
    resize(fitted.width(), fitted.height() + chrome);
}

void MainWindow::KeepInsideWorkArea(const QRect &workArea)
{
    m_workArea = workArea;
    m_fittedFrame.reset();
    fitIntoWorkArea();
}

void MainWindow::fitIntoWorkArea()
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
    QRect fitted = FitIntoWorkArea(placement, *m_workArea, frame);
    // A form cut in one dimension scrolls with a bar across the other: the
    // window takes the bar's room too where the work area has it, so that
    // the other dimension need not scroll as well.
    const QSize form = m_view->naturalSize();
    const int chrome = chromeHeight();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_client);
    QSize wanted = fitted.size();
    if (fitted.width() < form.width() && fitted.height() - chrome >= form.height())
        wanted.setHeight(std::max(wanted.height(), form.height() + bar + chrome));
    if (fitted.height() - chrome < form.height() && fitted.width() >= form.width())
        wanted.setWidth(std::max(wanted.width(), form.width() + bar));
    if (wanted != fitted.size())
        fitted = FitIntoWorkArea(QRect(fitted.topLeft(), wanted), *m_workArea, frame);
    if (fitted == placement)
        return;
    move(fitted.topLeft());
    if (fitted.size() != size())
        resize(fitted.size());
}

void MainWindow::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // Now that the frame is known, where the window system tells it at once.
    if (visible)
        fitIntoWorkArea();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (isVisible())
        fitIntoWorkArea();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        fitIntoWorkArea();
}

void MainWindow::showFocusedControl(QWidget *focused)
{
    if (focused && m_view->isAncestorOf(focused))
        m_client->ensureWidgetVisible(focused);
}

void MainWindow::OnAppAbout()
{
    AboutDialog about(this);
    QtDesktop::execModal(about);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // While the text viewer is up the window takes no input, closing included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // Asked to keep the screening, and it was not saved: the window stays.
    if (!m_commands.OfferToSaveBeforeClosing()) {
        event->ignore();
        return;
    }
    event->accept();
}

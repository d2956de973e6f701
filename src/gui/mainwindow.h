#pragma once

#include "workarea.h"

#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <memory>
#include <optional>

class FormView;
class Desktop;
class FormZoom;
class ProjectCommands;
class ProjectStatusBar;
class QAction;
class QScrollArea;
class RecentProjects;
class ReportCommands;
class ScreeningHistory;
class WhyWindow;

// The main window: a frame with the Project, Edit, View and Help menus, the
// screening form as its client and the project's status line below it. Menu
// commands go straight to the project commands, those that are steps through
// the history; a project file dropped on the window opens as Open Project
// does. It opens at the size of the form; made larger (or maximised), it
// gives the form's lists the room, and made smaller, the form scrolls.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1170;
    static constexpr int kHeight = 710;
    // Work areas whose right or bottom edge lies below these get the warning.
    static constexpr int kMinimumRight = 1200;
    static constexpr int kMinimumBottom = 720;

    MainWindow(ScreeningHistory &history, RecentProjects &recent, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The creation rule: where the window goes for this work area. Shows the
    // low-resolution warning when the work area is too small, at most once
    // for as long as `warningShown` is kept.
    static QRect PreCreateWindow(const WorkArea &workArea, Desktop &desktop, bool &warningShown);
    // Centred by the work area's size; the left and top are not added, and
    // the halves are truncated toward zero.
    static QPoint FramePosition(const WorkArea &workArea);
    // The same rule for a window of another size (a zoomed form's).
    static QPoint FramePosition(const WorkArea &workArea, QSize size);
    static bool IsLowResolution(const WorkArea &workArea);
    // Where the window goes so that all of it, frame included, lies inside
    // the work area. `placement` is the frame's top-left and the size inside
    // the frame, as placed so far; `frame` the frame's width on each side. In
    // a dimension in which the window reaches outside the work area, it is
    // moved inside and, where the work area is smaller, made as large as the
    // work area. Where it lies inside, nothing changes.
    static QRect FitIntoWorkArea(const QRect &placement, const QRect &workArea, const QMargins &frame);

    // Makes the client area no larger than the form in either dimension; the
    // frame never grows.
    void ResizeParentToFit();
    // Sizes the window to hold the form at its zoom, kept centred where it
    // was (or by the work area's rule before it is shown), and fits it into
    // this work area; a maximised window stays maximised.
    void SizeToForm(const QRect &workArea);
    // The window's size that holds the form at its zoom: the form with the
    // menu bar and the status line.
    QSize sizeForForm() const;
    // Keeps the window inside this work area (in logical pixels, as the
    // screen's available geometry gives it): fitted now, and again when it is
    // shown and whenever the window system gives its frame another width (a
    // window manager may add the title bar only once the window is on
    // screen). The form scrolls in a client area smaller than itself.
    void KeepInsideWorkArea(const QRect &workArea);

    FormView *view() const { return m_view; }
    ProjectStatusBar *projectStatusBar() const { return m_statusBar; }
    FormZoom *zoom() const { return m_zoom; }

    // A menu command or accelerator by its command name, e.g. "ID_FILE_NEW"
    // for the menu item and "ID_FILE_NEW accelerator" for Ctrl+N.
    QAction *command(const QString &name) const;

    void OnAppAbout();

    // The "Why?" window beside the form, made when first asked for; it is
    // open while View > Why? is checked.
    WhyWindow *whyWindow();

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createMenus();
    void createEditMenu();
    void createViewMenu();
    void applyZoom();
    // The room the menu bar and the status line take in the window.
    int chromeHeight() const;
    void createAccelerators();
    void fitIntoWorkArea();
    void showFocusedControl(QWidget *focused);

    ScreeningHistory &m_history;
    RecentProjects &m_recent;
    ProjectCommands &m_commands;
    std::unique_ptr<ReportCommands> m_reports;
    FormView *m_view;
    QScrollArea *m_client;
    WhyWindow *m_why = nullptr;
    ProjectStatusBar *m_statusBar;
    FormZoom *m_zoom;
    // Focus changes while the controls are destroyed are none of the frame's
    // business.
    QMetaObject::Connection m_focusWatch;
    std::optional<QRect> m_workArea;
    // The frame's width when the window was last fitted.
    std::optional<QMargins> m_fittedFrame;
};

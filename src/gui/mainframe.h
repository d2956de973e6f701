#pragma once

#include "workarea.h"

#include <QMainWindow>
#include <QPoint>
#include <QRect>

class CQuendrelView;
class Desktop;
class ProjectCommands;
class QAction;
class QScrollArea;
class RecentProjects;
class ScreeningHistory;

// The main window: a fixed-size frame with the Project, Edit and Help menus
// and the screening form as its client. Menu commands go straight to the
// project commands, those that are steps through the history; a project file
// dropped on the window opens as Open Project does.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1170;
    static constexpr int kHeight = 710;
    // Work areas whose right or bottom edge lies below these get the warning.
    static constexpr int kMinimumRight = 1200;
    static constexpr int kMinimumBottom = 720;

    CMainFrame(ScreeningHistory &history, RecentProjects &recent, QWidget *parent = nullptr);

    // The creation rule: where the window goes for this work area. Shows the
    // low-resolution warning when the work area is too small, at most once
    // for as long as `warningShown` is kept.
    static QRect PreCreateWindow(const WorkArea &workArea, Desktop &desktop, bool &warningShown);
    // Centred by the work area's size; the left and top are not added, and
    // the halves are truncated toward zero.
    static QPoint FramePosition(const WorkArea &workArea);
    static bool IsLowResolution(const WorkArea &workArea);

    // Makes the client area no larger than the form in either dimension; the
    // frame never grows.
    void ResizeParentToFit();

    CQuendrelView *view() const { return m_view; }
    // A menu command or accelerator by its command name, e.g. "ID_FILE_NEW"
    // for the menu item and "ID_FILE_NEW accelerator" for Ctrl+N.
    QAction *command(const QString &name) const;

    void OnAppAbout();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createEditMenu();
    void createAccelerators();

    ScreeningHistory &m_history;
    RecentProjects &m_recent;
    ProjectCommands &m_commands;
    CQuendrelView *m_view;
    QScrollArea *m_client;
};

#pragma once

#include "commands/projectcommands.h"
#include "qtdesktop.h"
#include "recentprojects.h"
#include "screening/screeningform.h"
#include "screeninghistory.h"
#include "screeningrecovery.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MainWindow;

// The desktop program: its start-up and the objects that live for the whole
// run. RunProgram (src/app) makes one; a test can drive InitInstance within
// its own QApplication.
class QuendrelApplication
{
public:
    QuendrelApplication();
    ~QuendrelApplication();

    // What the command line asks of the start-up.
    struct StartOptions {
        // The folder named with --knowledge-base; without one, the program
        // chooses (KnowledgeBaseChoice).
        std::optional<QString> knowledgeBase;
        std::optional<QString> project;
        // Whether to offer the screenings of runs that ended unexpectedly.
        bool offerRecovery = true;
        // Where the program lies, for what is installed beside it (the
        // knowledge base, the user guide); empty for the executable's own
        // folder.
        QString programFolder = {};
    };

    // The start-up, in order: the main window is made and placed by the
    // desktop's work area (with the low-resolution warning when it is too
    // small), the form loads the knowledge base of its folder (the loaders'
    // messages appear before the window), the window is shown under its
    // caption, a screening left unsaved by a run that ended unexpectedly is
    // offered, the welcome dialog runs over it, and then the project named,
    // if any, opens as Open Project opens one. The notices of missing knowledge-base files name the
    // folder searched, and a project named that cannot be read is named.
    void InitInstance(const StartOptions &options);
    void InitInstance();

    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    ScreeningForm &form() { return m_form; }
    ScreeningHistory &history() { return m_history; }
    RecentProjects &recentProjects() { return m_recent; }
    ScreeningRecovery &recovery() { return m_recovery; }

    // The names the settings are kept under, and the version and desktop
    // entry the program tells.
    static void describeApplication();

    // The user guide that Help > Quendrel Help opens.
    const QString &userGuide() const { return m_userGuide; }

private:
    QtDesktop m_desktop;
    ScreeningForm m_form;
    ProjectCommands m_commands;
    ScreeningHistory m_history;
    ScreeningRecovery m_recovery;
    RecentProjects m_recent;
    std::unique_ptr<MainWindow> m_mainWindow;
    QString m_userGuide;
    // Once per run, however often a frame is made.
    bool m_bLowResolutionWarned = false;
};

#pragma once

#include "qtdesktop.h"
#include "screening/projectcommands.h"
#include "screening/screeningform.h"

#include <QRect>
#include <QString>

#include <memory>

class CMainFrame;

// The desktop program: its start-up and the objects that live for the whole
// run. Main is all that the executable calls; a test can drive InitInstance
// within its own QApplication.
class CQuendrelApp
{
public:
    CQuendrelApp();
    ~CQuendrelApp();

    // The start-up, in order: the main frame is made and placed by the
    // desktop's work area (with the low-resolution warning when it is too
    // small), the form loads the knowledge base of the current directory (the
    // loaders' messages appear before the window), the window is shown under
    // its caption, and the welcome dialog runs over it. Returns whether the
    // message loop should run.
    bool InitInstance();

    CMainFrame *mainFrame() const { return m_mainFrame.get(); }
    ScreeningForm &form() { return m_form; }

    // QApplication, start-up and message loop. Command-line arguments are
    // accepted and ignored.
    static int Main(int argc, char **argv);

private:
    QtDesktop m_desktop;
    ScreeningForm m_form;
    ProjectCommands m_commands;
    std::unique_ptr<CMainFrame> m_mainFrame;
    // Once per run, however often a frame is made.
    bool m_bLowResolutionWarned = false;
};

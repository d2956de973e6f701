#pragma once

#include "desktop.h"
#include "screeningform.h"

#include <QString>

// The project and report commands of the screening form: RESTART / New,
// Open, Save, Exit and the two report levels. Everything that needs a person
// or the desktop goes through Desktop.
class ProjectCommands
{
public:
    ProjectCommands(ScreeningForm &form, Desktop &desktop);

    void RestartProject();
    void OpenProject();
    void SaveProject();
    void ExitProgram();
    void GenerateReport(bool detailed);

    // Asks to save unsaved deletions before the program ends, as Exit does;
    // the desktop's close box uses it too. Does not end the program.
    void OfferToSaveBeforeClosing();

    // What Open and Save do once a file has been chosen; the command-line
    // tools use them too. Failures are shown through the desktop; true when
    // the project was opened or saved.
    bool OpenProjectFile(const QString &path);
    bool SaveProjectFile(const QString &path);

private:
    void notice(const char *text);

    ScreeningForm &m_form;
    Desktop &m_desktop;
};

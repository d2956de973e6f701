#pragma once

#include "desktop.h"
#include "screeningform.h"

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

private:
    ScreeningForm &m_form;
    Desktop &m_desktop;
};

#pragma once

#include "desktop.h"
#include "reports/screeningsource.h"
#include "screening/screeningform.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The project and report commands of the screening form: RESTART / New,
// Open, Save, Exit, the two report levels and the explanation of the
// suggestions. Everything that needs a person or the desktop goes through
// Desktop.
class ProjectCommands
{
public:
    ProjectCommands(ScreeningForm &form, Desktop &desktop);

    void RestartProject();
    void OpenProject();
    void SaveProject();
    void ExitProgram();
    void GenerateReport(bool detailed);
    // Writes why each strategy is or is not suggested to a text file chosen
    // like a report's, and opens it in the text viewer.
    void ExplainSuggestions();

    // Asks to save unsaved deletions before the program ends, as Exit does;
    // the desktop's close box uses it too. Does not end the program. False
    // when the program must not end: the user answered Yes and the save did
    // not happen (the dialog cancelled, or the file not written), so the
    // screening they wanted kept is not kept anywhere else.
    bool OfferToSaveBeforeClosing();

    // What Open and Save do once a file has been chosen; the command-line
    // tools use them too. Failures are shown through the desktop; true when
    // the project was opened or saved.
    bool OpenProjectFile(const QString &path);
    bool SaveProjectFile(const QString &path);

    // What the explanation's header names: the knowledge base's folder and
    // the project file last opened or saved, until RESTART or New.
    ScreeningSource explanationSource() const;

    // The project file last opened or saved, until RESTART or New; a step
    // taken back puts back the one it had.
    const std::optional<QString> &currentProject() const { return m_currentProject; }
    void setCurrentProject(const std::optional<QString> &path) { m_currentProject = path; }

    // Told of each project file opened or saved, once it has been.
    enum class FileEvent { Opened, Saved };
    using FileObserver = std::function<void(FileEvent event, const QString &path)>;
    void setFileObserver(FileObserver observer) { m_fileObserver = std::move(observer); }

private:
    // Save Project: true when the project was saved.
    bool saveThroughDialog();
    void notice(const char *text);
    // The common steps of the report commands: asks for the file, writes the
    // text that `build` makes and opens it in the viewer.
    void writeAndView(const std::function<QByteArray()> &build);

    ScreeningForm &m_form;
    Desktop &m_desktop;
    std::optional<QString> m_currentProject;
    FileObserver m_fileObserver;
};

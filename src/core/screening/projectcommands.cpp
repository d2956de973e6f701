/*
 * Carries out the project commands of the screening form: restart, open, save, offering to save
 * before closing, and writing reports and suggestion explanations. Each command works on the
 * form's model and talks to the user only through the desktop, which asks questions, chooses
 * files, shows notices and opens a viewer. Successful opens and saves record the project's path,
 * clear the model's modified flag and tell the file observer, if one is set. Report commands share
 * one path: choose a file, build the text, write it, then view it.
 */
#include "screening/projectcommands.h"

#include "formats/projectfile.h"
#include "messages.h"
#include "reports/screeningreport.h"

#include <QDir>

ProjectCommands::ProjectCommands(ScreeningForm &form, Desktop &desktop) : m_form(form), m_desktop(desktop)
{
}

// Clears the modified flag, restores the working matrices and forgets the project's path, so a
// later explanation names no project.
void ProjectCommands::RestartProject()
{
    ScreeningModel &model = m_form.model();
    // Whatever the save did, the restart goes on.
    if (model.m_bModified && m_desktop.AskYesNo(QString::fromLatin1(Messages::kSaveProjectQuestion)))
        SaveProject();
    model.m_bModified = false;
    model.RestoreWorkingMatrices();
    m_currentProject.reset();
    m_form.RefreshLists(0, 0, 0, 0, 0, 0);
}

void ProjectCommands::OpenProject()
{
    // Unsaved deletions are replaced without a question.
    const std::optional<QString> path = m_desktop.ChooseFileToOpen(ProjectFile::dialogSpec());
    if (path)
        OpenProjectFile(*path);
}

// Returns false, changing nothing, when the knowledge base is missing or the file does not open.
bool ProjectCommands::OpenProjectFile(const QString &path)
{
    // A project's cells stand for the items of its knowledge base: applied
    // to the empty or partial lists of one that failed, they show nothing
    // the user could take for the project.
    if (m_form.knowledgeBaseMissing()) {
        m_desktop.ShowNotice(
            QString::fromLatin1(Messages::kProjectWithoutKnowledgeBase)
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(m_form.knowledgeBaseFolder())));
        return false;
    }
    ScreeningModel &model = m_form.model();
    if (!ProjectFile::open(path, model, m_desktop))
        return false;
    model.m_bModified = false;
    m_currentProject = path;
    m_form.RefreshLists(0, 0, 0, 0, 0, 0);
    if (m_fileObserver)
        m_fileObserver(FileEvent::Opened, path);
    return true;
}

void ProjectCommands::SaveProject()
{
    const std::optional<QString> path = m_desktop.ChooseFileToSave(ProjectFile::dialogSpec());
    if (path)
        SaveProjectFile(*path);
}

// On a failed write the modified flag and the recorded path stay as they were.
bool ProjectCommands::SaveProjectFile(const QString &path)
{
    ScreeningModel &model = m_form.model();
    if (!ProjectFile::write(path, model.workingMatrices())) {
        notice(Messages::kFileCreationFailed);
        return false;
    }
    model.m_bModified = false;
    m_currentProject = path;
    if (m_fileObserver)
        m_fileObserver(FileEvent::Saved, path);
    notice(Messages::kProjectSaved);
    return true;
}

// Only a modified model raises the question; answering no closes without saving.
void ProjectCommands::OfferToSaveBeforeClosing()
{
    if (m_form.model().m_bModified && m_desktop.AskYesNo(QString::fromLatin1(Messages::kSaveBeforeExitQuestion)))
        SaveProject();
}

void ProjectCommands::ExitProgram()
{
    OfferToSaveBeforeClosing();
    // The program ends whether or not a save was made or succeeded.
    m_desktop.EndProgram(0);
}

void ProjectCommands::GenerateReport(bool detailed)
{
    writeAndView([&] { return ScreeningReport::build(m_form.model(), detailed); });
}

void ProjectCommands::ExplainSuggestions()
{
    writeAndView([&] { return SuggestionExplanation(m_form.model()).text(explanationSource()); });
}

SuggestionExplanation::Source ProjectCommands::explanationSource() const
{
    return {m_form.knowledgeBaseFolder(), m_currentProject};
}

// The build runs only after a file is chosen, so a cancelled choice builds nothing; it is reported
// as a failed file creation.
void ProjectCommands::writeAndView(const std::function<QByteArray()> &build)
{
    const std::optional<QString> path = m_desktop.ChooseFileToSave(ScreeningReport::dialogSpec());
    if (!path) {
        notice(Messages::kFileCreationFailed);
        return;
    }
    if (!ScreeningReport::write(*path, build())) {
        notice(Messages::kReportCreationFailed);
        return;
    }
    // If the viewer does not start, the report stays written and the notice names its path.
    if (!m_desktop.OpenInTextViewer(*path))
        m_desktop.ShowNotice(QString::fromLatin1(Messages::kViewerNotStarted).arg(QDir::toNativeSeparators(*path)));
}

void ProjectCommands::notice(const char *text)
{
    m_desktop.ShowNotice(QString::fromLatin1(text));
}

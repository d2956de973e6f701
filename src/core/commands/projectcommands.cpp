/*
 * Carries out the project and report commands on a ScreeningForm, asking the user for files and
 * answers through Desktop. The current project path is set by a successful open or save and
 * cleared by a restart. The file observer is told only after an open or save has succeeded. A save
 * goes from saveThroughDialog to SaveProjectFile, and both report commands share writeAndView.
 */
#include "commands/projectcommands.h"

#include "formats/projectfile.h"
#include "messages.h"
#include "reports/screeningreport.h"
#include "reports/suggestionexplanation.h"

#include <QDir>

ProjectCommands::ProjectCommands(ScreeningForm &form, Desktop &desktop) : m_form(form), m_desktop(desktop)
{
}

void ProjectCommands::RestartProject()
{
    // Whatever the save did, the restart goes on.
    if (m_form.model().isModified() && m_desktop.AskYesNo(Messages::text(Messages::kSaveProjectQuestion)))
        SaveProject();
    // The working matrices are restored and the path cleared before the screening restarts, so the
    // explanation header no longer names the old file.
    m_form.model().RestoreWorkingMatrices();
    m_currentProject.reset();
    m_form.startScreening(false);
}

void ProjectCommands::OpenProject()
{
    // Unsaved deletions are replaced without a question.
    const std::optional<QString> path = m_desktop.ChooseFileToOpen(ProjectFile::dialogSpec());
    if (path)
        OpenProjectFile(*path);
}

bool ProjectCommands::OpenProjectFile(const QString &path)
{
    // A project's cells stand for the items of its knowledge base: applied
    // to the empty or partial lists of one that failed, they show nothing
    // the user could take for the project.
    if (m_form.knowledgeBaseMissing()) {
        m_desktop.ShowNotice(
            Messages::text(Messages::kProjectWithoutKnowledgeBase)
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(m_form.knowledgeBaseFolder())));
        return false;
    }
    if (!ProjectFile::open(path, m_form.model(), m_desktop))
        return false;
    // The path is recorded, the screening restarted and the observer told only once the open has
    // succeeded.
    m_currentProject = path;
    m_form.startScreening(false);
    if (m_fileObserver)
        m_fileObserver(FileEvent::Opened, path);
    return true;
}

void ProjectCommands::SaveProject()
{
    saveThroughDialog();
}

bool ProjectCommands::saveThroughDialog()
{
    const std::optional<QString> path = m_desktop.ChooseFileToSave(ProjectFile::dialogSpec());
    return path && SaveProjectFile(*path);
}

bool ProjectCommands::SaveProjectFile(const QString &path)
{
    if (!ProjectFile::write(path, m_form.model().workingBlock())) {
        notice(Messages::kFileCreationFailed);
        return false;
    }
    // The saved mark, the path and the observer are all updated before the notice is shown.
    m_form.markSaved();
    m_currentProject = path;
    if (m_fileObserver)
        m_fileObserver(FileEvent::Saved, path);
    notice(Messages::kProjectSaved);
    return true;
}

bool ProjectCommands::OfferToSaveBeforeClosing()
{
    // Returns true when nothing is modified or the user answers No. Only a Yes followed by a
    // cancelled or failed save gives false.
    if (m_form.model().isModified() && m_desktop.AskYesNo(Messages::text(Messages::kSaveBeforeExitQuestion)))
        return saveThroughDialog();
    return true;
}

void ProjectCommands::ExitProgram()
{
    if (!OfferToSaveBeforeClosing())
        return;
    m_desktop.EndProgram(0);
}

void ProjectCommands::GenerateReport(bool detailed)
{
    // The lambda runs only after a file has been chosen, so a cancelled dialog builds no report.
    writeAndView([&] { return ScreeningReport::build(m_form.model(), detailed); });
}

void ProjectCommands::ExplainSuggestions()
{
    writeAndView([&] { return SuggestionExplanation(m_form.model()).text(explanationSource()); });
}

ScreeningSource ProjectCommands::explanationSource() const
{
    return {m_form.knowledgeBaseFolder(), m_currentProject};
}

void ProjectCommands::writeAndView(const std::function<QByteArray()> &build)
{
    const std::optional<QString> path = m_desktop.ChooseFileToSave(ScreeningReport::dialogSpec());
    // A cancelled dialog is reported with the same notice as a file that could not be created.
    if (!path) {
        notice(Messages::kFileCreationFailed);
        return;
    }
    if (!ScreeningReport::write(*path, build())) {
        notice(Messages::kReportCreationFailed);
        return;
    }
    // When the viewer fails, the report stays written, and the notice gives its path in native
    // separators.
    if (!m_desktop.OpenInTextViewer(*path))
        m_desktop.ShowNotice(Messages::text(Messages::kViewerNotStarted).arg(QDir::toNativeSeparators(*path)));
}

void ProjectCommands::notice(const char *text)
{
    m_desktop.ShowNotice(Messages::text(text));
}

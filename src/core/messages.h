#pragma once
// Every text that the screening tool shows in a message box (notices,
// questions and warnings) and its main window's caption, exactly as they
// have always read. Each is marked for translation in the context
// "Messages" and is shown through Messages::text.

#include <QCoreApplication>
#include <QString>

namespace Messages {

// The message as a person reads it: its translation where one is installed,
// else the text itself (every message here is ASCII, so this reads it as
// QString::fromLatin1 would).
inline QString text(const char *message)
{
    return QCoreApplication::translate("Messages", message);
}

// The program's name, also the settings' organization and application name:
// a name, never translated.
inline constexpr char kApplicationTitle[] = "Quendrel";

// Knowledge-base loading.
inline constexpr char kParametersNotFound[] = QT_TRANSLATE_NOOP("Messages", "Parameter file paras.txt not found.");
inline constexpr char kMatricesNotFound[] = QT_TRANSLATE_NOOP("Messages", "Matrix file matrices.txt not found.");
// A row of the wrong length in the matrix file: one per matrix, in the
// canonical matrix order.
inline constexpr const char *kMatrixProblems[] = {
    QT_TRANSLATE_NOOP("Messages", "Goals-Objectives matrix has problem."),
    QT_TRANSLATE_NOOP("Messages", "Strategies-Objectives matrix has problem."),
    QT_TRANSLATE_NOOP("Messages", "Strategies-OrganizationConditions matrix has problem."),
    QT_TRANSLATE_NOOP("Messages", "Strategies-ContractTerm matrix has problem."),
    QT_TRANSLATE_NOOP("Messages", "PerformanceMeasure-Objective matrix has problem."),
    QT_TRANSLATE_NOOP("Messages", "PerformanceMeasure-SpecificPerformanceMeasure matrix has problem."),
};

// Deleting with nothing selected.
inline constexpr char kNoGoalsSelected[] = QT_TRANSLATE_NOOP("Messages", "No goals selected.");
inline constexpr char kNoObjectivesSelected[] = QT_TRANSLATE_NOOP("Messages", "No objectives selected.");
inline constexpr char kNoMeasuresSelected[] = QT_TRANSLATE_NOOP("Messages", "No performance measure item selected.");
inline constexpr char kNoConditionsSelected[] =
    QT_TRANSLATE_NOOP("Messages", "No organizational condition item selected");

// Projects.
inline constexpr char kSaveProjectQuestion[] = QT_TRANSLATE_NOOP("Messages", "Save the current project?");
inline constexpr char kSaveBeforeExitQuestion[] =
    QT_TRANSLATE_NOOP("Messages", "Save the current project before closeing the program?");
inline constexpr char kFileCreationFailed[] = QT_TRANSLATE_NOOP("Messages", "Error: file creation failed!");
inline constexpr char kFileReadFailed[] = QT_TRANSLATE_NOOP("Messages", "Error: file read failed!");
inline constexpr char kProjectSaved[] = QT_TRANSLATE_NOOP("Messages", "Project saved!");
// A project opened while the knowledge base had failed to load: %1 is the
// project, %2 the knowledge base's folder.
inline constexpr char kProjectWithoutKnowledgeBase[] = QT_TRANSLATE_NOOP(
    "Messages",
    "The project %1 was not opened: a project needs the knowledge base it was made with, and none was loaded "
    "from %2 (paras.txt and matrices.txt).");

// Reports.
inline constexpr char kReportCreationFailed[] = QT_TRANSLATE_NOOP("Messages", "Error when creating file");
// %1 is the report's path.
inline constexpr char kViewerNotStarted[] =
    QT_TRANSLATE_NOOP("Messages", "The report was saved to %1, but no text viewer could be started.");
// The report document exported as a PDF or HTML file, and printed. %1 is the
// file's path.
inline constexpr char kExportNotShown[] =
    QT_TRANSLATE_NOOP("Messages", "The report was saved to %1, but no program could be started to show it.");
inline constexpr char kReportNotPrinted[] = QT_TRANSLATE_NOOP("Messages", "The report could not be printed.");

// Start-up.
inline constexpr char kLowResolution[] =
    QT_TRANSLATE_NOOP("Messages", "Your computer resolution is lower than 1200x720.\nThis "
                                  "program performs better with resolution higher than "
                                  "1200x720.");
inline constexpr char kMainWindowCaption[] = QT_TRANSLATE_NOOP(
    "Messages", "Morvek Asset Management Screening Tool, by Dr. Orlet & Dr. Brenzik, Silbran, 5/2011");

}  // namespace Messages

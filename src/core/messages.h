#pragma once
// Every text that the screening tool shows in a message box (notices,
// questions and warnings) and its main window's caption, exactly as they
// have always read.

namespace Messages {

inline constexpr char kApplicationTitle[] = "Quendrel";

// Knowledge-base loading.
inline constexpr char kParametersNotFound[] = "Parameter file paras.txt not found.";
inline constexpr char kMatricesNotFound[] = "Matrix file matrices.txt not found.";
// A row of the wrong length in the matrix file: one per matrix, in the
// canonical matrix order.
inline constexpr const char *kMatrixProblems[] = {
    "Goals-Objectives matrix has problem.",
    "Strategies-Objectives matrix has problem.",
    "Strategies-OrganizationConditions matrix has problem.",
    "Strategies-ContractTerm matrix has problem.",
    "PerformanceMeasure-Objective matrix has problem.",
    "PerformanceMeasure-SpecificPerformanceMeasure matrix has problem.",
};

// Deleting with nothing selected.
inline constexpr char kNoGoalsSelected[] = "No goals selected.";
inline constexpr char kNoObjectivesSelected[] = "No objectives selected.";
inline constexpr char kNoMeasuresSelected[] = "No performance measure item selected.";
inline constexpr char kNoConditionsSelected[] = "No organizational condition item selected";

// Projects.
inline constexpr char kSaveProjectQuestion[] = "Save the current project?";
inline constexpr char kSaveBeforeExitQuestion[] = "Save the current project before closeing the program?";
inline constexpr char kFileCreationFailed[] = "Error: file creation failed!";
inline constexpr char kFileReadFailed[] = "Error: file read failed!";
inline constexpr char kProjectSaved[] = "Project saved!";
// A project opened while the knowledge base had failed to load: %1 is the
// project, %2 the knowledge base's folder.
inline constexpr char kProjectWithoutKnowledgeBase[] =
    "The project %1 was not opened: a project needs the knowledge base it was made with, and none was loaded "
    "from %2 (paras.txt and matrices.txt).";

// Reports.
inline constexpr char kReportCreationFailed[] = "Error when creating file";
// %1 is the report's path.
inline constexpr char kViewerNotStarted[] = "The report was saved to %1, but no text viewer could be started.";
// The report document exported as a PDF or HTML file, and printed. %1 is the
// file's path.
inline constexpr char kExportNotShown[] = "The report was saved to %1, but no program could be started to show it.";
inline constexpr char kReportNotPrinted[] = "The report could not be printed.";

// Start-up.
inline constexpr char kLowResolution[] = "Your computer resolution is lower than 1200x720.\nThis program performs "
                                         "better with resolution higher than 1200x720.";
inline constexpr char kMainWindowCaption[] =
    "Morvek Asset Management Screening Tool, by Dr. Orlet & Dr. Brenzik, Silbran, 5/2011";

}  // namespace Messages

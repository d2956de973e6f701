#pragma once
// Every text the screening report writes, exactly as it has always read. "\n"
// is a line end; the report writes each one as CR LF.

namespace ReportLines {

inline constexpr char kTitleLevel1[] = "System Report (Level 1)\n";
inline constexpr char kTitleLevel2[] = "System Report (Level 2)\n";
inline constexpr char kRule[] = "===============================================================================\n\n";
inline constexpr char kInputsHeading[] = "***** User's Inputs & Selections ******\n\n\n";
inline constexpr char kOutputHeading[] = "\n\n***** System Output *****\n\n\n";
// Closes every section.
inline constexpr char kSectionEnd[] = "\n";
// The last bytes of the file: no line end after them.
inline constexpr char kEnd[] = "\nEnd of Report.";

inline constexpr char kGoalsHeading[] = "1. All the Goals Selected\n";
inline constexpr char kGoal[] = "     Goal: ";
inline constexpr char kGoalObjective[] = "           Obj.: ";

inline constexpr char kObjectivesHeading[] = "2. All the Objectives Linked to the Goals\n";
inline constexpr char kObjective[] = "     Objective: ";
inline constexpr char kObjectiveMeasure[] = "           P. M: ";

inline constexpr char kMeasuresHeading[] = "3. All the Performance Measures Applicable\n";
inline constexpr char kMeasure[] = "     Perf. Measure: ";
inline constexpr char kMeasureSpecific[] = "           S. P. M: ";

inline constexpr char kSpecificsHeading[] = "4. Complete List of all Specific Performance Measures Applicable\n";
inline constexpr char kSpecific[] = "     S. P. M.: ";

inline constexpr char kConditionsHeading[] = "5. All the Organizational Conditions Selected\n";
inline constexpr char kCondition[] = "     Org. Condition: ";
inline constexpr char kConditionStrategy[] = "           Link to Strategy: ";

inline constexpr char kStrategiesHeading[] = "6. All the Strategies Suggested.\n";
inline constexpr char kStrategy[] = "     Strategy: ";
inline constexpr char kStrategyContractTerm[] = "           Contract Term: ";

inline constexpr char kContractTermsHeading[] = "7. All the Contract Terms Linked to Suggested Strategies\n";
inline constexpr char kContractTerm[] = "     Contract Term: ";

}  // namespace ReportLines

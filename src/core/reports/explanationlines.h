/*
 * Holds the fixed texts of the suggestions explanation as plain C strings, which ExplanationNode
 * keeps by pointer. Labels end in a space because an item's name follows them on the same line,
 * while whole lines end without one. Leading spaces give the nesting: two for a verdict or a
 * reason, four for a heading under a reason, five for an item, and eleven for a goal under its
 * objective. ExplanationNode::text strips these spaces and a leading "- " bullet to show a line in
 * a tree.
 */
#pragma once
// Every text the explanation of the suggestions writes. Each line constant is
// written with a line end of its own; names are written without theirs.

namespace ExplanationLines {

inline constexpr char kTitle[] = "Explanation of the Suggested Strategies";
inline constexpr char kRule[] = "===============================================================================";
inline constexpr char kKnowledgeBase[] = "Knowledge base: ";
inline constexpr char kProject[] = "Project: ";
// %1 suggested strategies out of %2.
inline constexpr char kSummary[] = "%1 of the %2 strategies are suggested.";

// The root line of each strategy's part; the strategy's name follows.
inline constexpr char kStrategy[] = "Strategy: ";

// A suggested strategy.
inline constexpr char kSuggested[] = "  Suggested. Remaining goals reach it through these objectives:";
// Suggested under a name it shares, letter case ignored, with a strategy that
// goals reach.
inline constexpr char kSuggestedUnderSharedName[] =
    "  Suggested, although no remaining goal reaches it: the strategies list shows an item of its name, "
    "which this strategy brought in:";
// The same label as kStrategy but indented as an item, naming the strategy whose shared name
// stands in for this one.
inline constexpr char kSharedWith[] = "     Strategy: ";
inline constexpr char kObjective[] = "     Objective: ";
inline constexpr char kFromGoal[] = "           from Goal: ";
inline constexpr char kConditionsFavour[] = "  Organizational conditions that still favour it:";
inline constexpr char kCondition[] = "     Org. Condition: ";
inline constexpr char kContractTerms[] = "  Its contract terms:";
inline constexpr char kNoContractTerms[] = "  No contract term is linked to it.";
inline constexpr char kContractTerm[] = "     Contract Term: ";

// A strategy that is not suggested, with each reason that holds.
inline constexpr char kNotSuggested[] = "  Not suggested, because:";
// addNotSuggested picks one of these three from whether the knowledge base links the strategy to
// objectives and to conditions.
inline constexpr char kNoObjectiveInBase[] = "  - The knowledge base itself links it to no objective.";
inline constexpr char kNoConditionInBase[] = "  - The knowledge base itself links it to no organizational condition.";
inline constexpr char kNothingInBase[] =
    "  - The knowledge base itself links it to no objective and to no organizational condition.";
inline constexpr char kNoObjectives[] = "  - It is linked to no objective, so no goal reaches it.";
inline constexpr char kNoGoalReaches[] = "  - No remaining goal links any of its objectives:";
// These two go under a kObjective line; a deleted goal is drawn gone and a listed one unlinked.
inline constexpr char kDeletedGoal[] = "           linked in the knowledge base by Goal, now deleted: ";
inline constexpr char kListedGoal[] = "           linked in the knowledge base by Goal, still listed, "
                                      "but the objective was deleted: ";
// Carries no name: it stands under an objective when neither of its goal lists has entries.
inline constexpr char kNoGoalInBase[] = "           linked by no goal, even in the knowledge base";
inline constexpr char kNoConditionLinks[] = "  - None of its links to organizational conditions is left.";
inline constexpr char kNoConditionLink[] = "  - It has no link to an organizational condition.";
// The headings of the lists under kNoConditionLinks, each written only when its list is not empty.
inline constexpr char kConditionsGone[] = "    Gone from the conditions list (deleted, or no longer reached):";
inline constexpr char kConditionsErased[] =
    "    Still listed, but no longer linked to it: its links were erased when it dropped out of the strategies "
    "list earlier:";
inline constexpr char kNameTaken[] =
    "  - The strategies list already shows an item whose name begins with its name, letter case ignored, "
    "and that item stands for this strategy:";
// Closes every kNoConditionLinks reason, whatever lists stand above it.
inline constexpr char kLinksComeBack[] =
    "    Its condition links come back only with Reset under the organizational conditions list, RESTART, "
    "New Project or Open Project.";

}  // namespace ExplanationLines

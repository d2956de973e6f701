/*
 * Builds the line tree of one strategy's explanation from its SuggestionExplanation::Strategy, and
 * renders a single line for display. of puts the strategy's line at the root, then hangs under it
 * either the suggested branch (paths grouped by objective, favouring conditions, contract terms)
 * or one child for each reason it is not suggested. Every line points at a constant of
 * ExplanationLines, so nodes hold no text of their own. Item lines carry a catalogue and an index,
 * and text asks the model for the name when the line is shown. ExplanationChain reads each node's
 * Standing to mark boxes gone and links broken.
 */
#include "reports/explanationnode.h"

#include "model/screeningmodel.h"
#include "reports/explanationlines.h"

#include <cstring>

namespace {

using Node = ExplanationNode;
using Standing = ExplanationNode::Standing;
using Reason = SuggestionExplanation::Reason;
namespace L = ExplanationLines;

Node lineNode(const char *line)
{
    // index stays -1, so a bare line names no item.
    Node node;
    node.line = line;
    return node;
}

Node itemNode(const char *line, Catalogue c, int index, Standing standing = Standing::Kept)
{
    Node node = lineNode(line);
    node.catalogue = c;
    node.index = index;
    node.standing = standing;
    return node;
}

Node reasonNode(const char *line, Reason reason)
{
    Node node = lineNode(line);
    node.reason = reason;
    return node;
}

void addItems(Node &parent, const char *line, Catalogue c, const std::vector<int> &indices,
              Standing standing = Standing::Kept)
{
    for (int i : indices)
        parent.children.push_back(itemNode(line, c, i, standing));
}

void addSuggested(Node &root, const SuggestionExplanation::Strategy &s)
{
    // No paths means it is suggested only through a name shared with another strategy, which is
    // shown as that strategy's line.
    Node verdict = lineNode(s.paths.empty() ? L::kSuggestedUnderSharedName : L::kSuggested);
    if (s.paths.empty())
        verdict.children.push_back(itemNode(L::kSharedWith, Catalogue::Strategies, s.sharesItemWith));
    // The paths come by objective: one line for each, its goals under it.
    for (const SuggestionExplanation::Path &path : s.paths) {
        // A path joins the last objective line only when their objectives match: paths (3,7),
        // (3,9), (5,7) give objective 3 with goals 7 and 9, then objective 5 with goal 7, and a
        // later (3,8) would open a second objective 3 line.
        if (verdict.children.empty() || verdict.children.back().catalogue != Catalogue::Objectives ||
            verdict.children.back().index != path.objective)
            verdict.children.push_back(itemNode(L::kObjective, Catalogue::Objectives, path.objective));
        verdict.children.back().children.push_back(itemNode(L::kFromGoal, Catalogue::Goals, path.goal));
    }
    root.children.push_back(std::move(verdict));

    // This heading is added even when no condition is listed under it.
    Node conditions = lineNode(L::kConditionsFavour);
    addItems(conditions, L::kCondition, Catalogue::OrgConditions, s.conditions);
    root.children.push_back(std::move(conditions));

    if (s.contractTerms.empty()) {
        root.children.push_back(lineNode(L::kNoContractTerms));
    } else {
        Node terms = lineNode(L::kContractTerms);
        addItems(terms, L::kContractTerm, Catalogue::ContractTerms, s.contractTerms);
        root.children.push_back(std::move(terms));
    }
}

Node unreachedObjectives(const SuggestionExplanation::Strategy &s)
{
    // With no objective at all there is nothing to list, only the bare reason.
    if (s.unreachedObjectives.empty())
        return reasonNode(L::kNoObjectives, Reason::NoGoalReachesObjectives);
    Node reason = reasonNode(L::kNoGoalReaches, Reason::NoGoalReachesObjectives);
    for (const SuggestionExplanation::UnreachedObjective &o : s.unreachedObjectives) {
        // Not listed: no remaining goal links it.
        Node objective = itemNode(L::kObjective, Catalogue::Objectives, o.objective, Standing::Gone);
        // Deleted goals are Gone and still-listed ones Unlinked, which ExplanationChain draws as a
        // gone box and as a kept box with a broken link.
        addItems(objective, L::kDeletedGoal, Catalogue::Goals, o.deletedGoals, Standing::Gone);
        addItems(objective, L::kListedGoal, Catalogue::Goals, o.listedGoals, Standing::Unlinked);
        if (o.deletedGoals.empty() && o.listedGoals.empty())
            objective.children.push_back(lineNode(L::kNoGoalInBase));
        reason.children.push_back(std::move(objective));
    }
    return reason;
}

Node lostConditionLinks(const SuggestionExplanation::Strategy &s)
{
    // Without condition links even in the knowledge base, the reason is the short line alone, with
    // no lists and no closing hint.
    if (!s.conditionsInKnowledgeBase)
        return reasonNode(L::kNoConditionLink, Reason::NoConditionLinks);
    Node reason = reasonNode(L::kNoConditionLinks, Reason::NoConditionLinks);
    if (!s.conditionsGone.empty()) {
        Node gone = lineNode(L::kConditionsGone);
        addItems(gone, L::kCondition, Catalogue::OrgConditions, s.conditionsGone, Standing::Gone);
        reason.children.push_back(std::move(gone));
    }
    if (!s.conditionsErased.empty()) {
        Node erased = lineNode(L::kConditionsErased);
        addItems(erased, L::kCondition, Catalogue::OrgConditions, s.conditionsErased, Standing::Unlinked);
        reason.children.push_back(std::move(erased));
    }
    reason.children.push_back(lineNode(L::kLinksComeBack));
    return reason;
}

void addNotSuggested(Node &root, const SuggestionExplanation::Strategy &s)
{
    Node verdict = lineNode(L::kNotSuggested);
    // Reasons appear in the order s.reasons lists them, one child each.
    for (Reason reason : s.reasons) {
        switch (reason) {
        case Reason::NotInKnowledgeBase:
            // Both links missing gives the combined line, only objectives missing gives the
            // objective line, and any other case gives the condition line.
            verdict.children.push_back(reasonNode(!s.objectivesInKnowledgeBase && !s.conditionsInKnowledgeBase
                                                      ? L::kNothingInBase
                                                  : !s.objectivesInKnowledgeBase ? L::kNoObjectiveInBase
                                                                                 : L::kNoConditionInBase,
                                                  reason));
            break;
        case Reason::NoGoalReachesObjectives:
            verdict.children.push_back(unreachedObjectives(s));
            break;
        case Reason::NoConditionLinks:
            verdict.children.push_back(lostConditionLinks(s));
            break;
        case Reason::NameTaken: {
            Node taken = reasonNode(L::kNameTaken, reason);
            taken.children.push_back(itemNode(L::kSharedWith, Catalogue::Strategies, s.sharesItemWith));
            verdict.children.push_back(std::move(taken));
            break;
        }
        }
    }
    root.children.push_back(std::move(verdict));
}

}  // namespace

ExplanationNode ExplanationNode::of(const SuggestionExplanation::Strategy &strategy)
{
    // The root names the strategy and is Gone when it is not suggested, as Standing defines for
    // strategies.
    Node root = itemNode(L::kStrategy, Catalogue::Strategies, strategy.index,
                         strategy.suggested ? Standing::Kept : Standing::Gone);
    if (strategy.suggested)
        addSuggested(root, strategy);
    else
        addNotSuggested(root, strategy);
    return root;
}

QString ExplanationNode::text(const ScreeningModel &model) const
{
    // Only the text's own layout goes: the space that ends a label stays.
    QString words = QString::fromLatin1(line);
    int start = 0;
    // For example, "  - It is linked ..." loses two spaces and the bullet, and "     Objective: "
    // becomes "Objective: " followed by the item's bare name.
    while (start < words.size() && words.at(start) == QLatin1Char(' '))
        ++start;
    if (words.mid(start, 2) == QLatin1String("- "))
        start += 2;
    words.remove(0, start);
    if (namesItem())
        words += model.bareName(catalogue, index);
    return words;
}

bool ExplanationNode::operator==(const ExplanationNode &other) const
{
    // Lines match when they are the same pointer, two nulls included, or two non-null strings with
    // the same text at different addresses.
    const bool sameLine = line == other.line || (line && other.line && std::strcmp(line, other.line) == 0);
    return sameLine && catalogue == other.catalogue && index == other.index && standing == other.standing &&
           reason == other.reason && children == other.children;
}

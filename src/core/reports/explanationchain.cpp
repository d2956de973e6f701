/*
 * Builds the picture of one strategy's chain as boxes in five columns and deduplicated links
 * between them. of adds the strategy's box first, then the paths and condition links still set,
 * then walks the tree, and last the contract terms. Because boxOf and link keep the first entry
 * they meet, a box or link already set from the strategy keeps its gone or broken flag, and the
 * tree adds only the items and links that dropped out.
 */
#include "reports/explanationchain.h"

#include <algorithm>

namespace {

using Chain = ExplanationChain;
using Column = ExplanationChain::Column;
using Standing = ExplanationNode::Standing;

// The box of this item in the column, added when it is not there yet.
int boxOf(Chain &chain, Column column, int index, bool gone)
{
    std::vector<Chain::Box> &boxes = chain.columns[static_cast<std::size_t>(column)];
    const auto found =
        std::find_if(boxes.begin(), boxes.end(), [index](const auto &box) { return box.index == index; });
    if (found != boxes.end())
        return static_cast<int>(found - boxes.begin());
    // The gone flag is fixed by the first caller, and later lookups of the same index keep it.
    // Paths (objective 3, goal 7) and (objective 3, goal 9) give one objective box at 0 and goal
    // boxes for 7 and 9 at 0 and 1.
    boxes.push_back({index, gone});
    return static_cast<int>(boxes.size()) - 1;
}

// One link between two boxes, however often the tree names it.
void link(Chain &chain, Column from, int fromBox, Column to, int toBox, bool broken)
{
    const auto same = [&](const Chain::Link &l) {
        return l.from == from && l.fromBox == fromBox && l.to == to && l.toBox == toBox;
    };
    // Only the ends decide sameness; the broken flag of the first link recorded stays.
    if (std::none_of(chain.links.begin(), chain.links.end(), same))
        chain.links.push_back({from, fromBox, to, toBox, broken});
}

// The goals, objectives and conditions of the tree's lines.
struct Walk {
    Chain &chain;
    bool strategyGone;

    // `objective` is the box of the objective line the node stands under, or -1.
    void visit(const ExplanationNode &node, int objective)
    {
        const bool gone = node.standing == Standing::Gone;
        const bool linked = node.standing == Standing::Kept;
        if (node.namesItem()) {
            switch (node.catalogue) {
            case Catalogue::Objectives:
                objective = boxOf(chain, Column::Objectives, node.index, gone);
                // A deleted objective breaks its link to the strategy, and so does a strategy that
                // is not suggested.
                link(chain, Column::Objectives, objective, Column::Strategy, 0, gone || strategyGone);
                break;
            case Catalogue::Goals:
                // A goal outside any objective line gets neither a box nor a link.
                if (objective >= 0) {
                    const bool objectiveGone =
                        chain.boxes(Column::Objectives)[static_cast<std::size_t>(objective)].gone;
                    // A goal that is Gone or Unlinked, or whose objective box is gone, breaks the
                    // link; a listed but unlinked goal still gets a box that is not gone.
                    link(chain, Column::Goals, boxOf(chain, Column::Goals, node.index, gone), Column::Objectives,
                         objective, !linked || objectiveGone);
                }
                break;
            case Catalogue::OrgConditions:
                // Condition links run from the strategy to the condition, the reverse direction of
                // the goal and objective links.
                link(chain, Column::Strategy, 0, Column::Conditions, boxOf(chain, Column::Conditions, node.index, gone),
                     !linked || strategyGone);
                break;
            default:
                // A strategy named beside this one is no part of its chain.
                break;
            }
        }
        for (const ExplanationNode &child : node.children)
            visit(child, objective);
    }
};

}  // namespace

Catalogue ExplanationChain::catalogueOf(Column column)
{
    switch (column) {
    case Column::Goals:
        return Catalogue::Goals;
    case Column::Objectives:
        return Catalogue::Objectives;
    case Column::Strategy:
        return Catalogue::Strategies;
    case Column::Conditions:
        return Catalogue::OrgConditions;
    case Column::ContractTerms:
        break;
    }
    // ContractTerms, and any value outside the enumeration, ends here.
    return Catalogue::ContractTerms;
}

ExplanationChain ExplanationChain::of(const SuggestionExplanation::Strategy &strategy, const ExplanationNode &tree)
{
    Chain chain;
    const bool strategyGone = !strategy.suggested;
    // The strategy is always box 0 of its column, which every link to the strategy names directly.
    chain.columns[static_cast<std::size_t>(Column::Strategy)].push_back({strategy.index, strategyGone});
    // The links still set count whether or not the strategy is suggested.
    for (const SuggestionExplanation::Path &path : strategy.paths) {
        const int objective = boxOf(chain, Column::Objectives, path.objective, false);
        link(chain, Column::Objectives, objective, Column::Strategy, 0, strategyGone);
        link(chain, Column::Goals, boxOf(chain, Column::Goals, path.goal, false), Column::Objectives, objective, false);
    }
    for (int condition : strategy.conditions)
        link(chain, Column::Strategy, 0, Column::Conditions, boxOf(chain, Column::Conditions, condition, false),
             strategyGone);
    Walk walk{chain, strategyGone};
    // The root is the strategy's own line and is skipped, since its box is already in place.
    for (const ExplanationNode &child : tree.children)
        walk.visit(child, -1);
    // Contract terms come only from the strategy: contract-term lines of the tree fall to the
    // default case in visit.
    for (int term : strategy.contractTerms)
        link(chain, Column::Strategy, 0, Column::ContractTerms, boxOf(chain, Column::ContractTerms, term, false),
             strategyGone);
    return chain;
}

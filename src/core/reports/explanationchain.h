#pragma once

#include "model/knowledgebase.h"
#include "reports/explanationnode.h"

#include <array>
#include <vector>

// The chain of one strategy as a picture shows it: the goals, the objectives,
// the strategy, its organizational conditions and its contract terms as boxes
// in five columns, and the links between them. The links still set and the
// contract terms come from the strategy's explanation, the items that dropped
// out from its tree. A box is gone when its item is no longer listed (a strategy: not
// suggested); a link is broken when it no longer carries the strategy: an
// end is gone, or the link itself was deleted or erased.
struct ExplanationChain {
    enum class Column { Goals, Objectives, Strategy, Conditions, ContractTerms };
    static constexpr int kColumnCount = 5;

    struct Box {
        int index;  // in the column's catalogue
        bool gone;

        bool operator==(const Box &other) const { return index == other.index && gone == other.gone; }
    };
    // From a box of one column to a box of another, by their places in their
    // columns.
    struct Link {
        Column from;
        int fromBox;
        Column to;
        int toBox;
        bool broken;

        bool operator==(const Link &other) const
        {
            return from == other.from && fromBox == other.fromBox && to == other.to && toBox == other.toBox &&
                   broken == other.broken;
        }
    };

    // The chain of the strategy and its tree (ExplanationNode::of). The tree
    // gives the goals, objectives and conditions that no longer carry it; the
    // paths and condition links still set and the contract terms are the
    // strategy's, suggested or not.
    static ExplanationChain of(const SuggestionExplanation::Strategy &strategy, const ExplanationNode &tree);

    static Catalogue catalogueOf(Column column);

    const std::vector<Box> &boxes(Column column) const { return columns[static_cast<std::size_t>(column)]; }

    std::array<std::vector<Box>, kColumnCount> columns;
    std::vector<Link> links;

    bool operator==(const ExplanationChain &other) const { return columns == other.columns && links == other.links; }
    bool operator!=(const ExplanationChain &other) const { return !(*this == other); }
};

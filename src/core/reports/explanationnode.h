#pragma once

#include "model/knowledgebase.h"
#include "reports/suggestionexplanation.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class ScreeningModel;

// The explanation of one strategy as the tree of its lines: the strategy's
// line at the root, under it whether it is suggested and why, each line under
// the one that introduces it. Written depth first, a tree gives exactly the
// strategy's part of the explanation's text; the "Why?" window shows it as it
// stands, and its picture is drawn from it (ExplanationChain).
struct ExplanationNode {
    // Where the item a line names stands in the screening.
    enum class Standing {
        Kept,      // in its list and in the chain
        Gone,      // no longer in its list: deleted or no longer reached; a strategy: not suggested
        Unlinked,  // still listed, but its link into this strategy's chain was deleted or erased
    };

    // The explanation's line (ExplanationLines), as the text writes it: with
    // its indentation, without its line end.
    const char *line = nullptr;
    // The catalogue item the line names after its words; -1 for none.
    Catalogue catalogue = Catalogue::Strategies;
    int index = -1;
    Standing standing = Standing::Kept;
    // The reason a line under "Not suggested, because:" gives.
    std::optional<SuggestionExplanation::Reason> reason;
    std::vector<ExplanationNode> children;

    // The tree of one strategy of the explanation.
    static ExplanationNode of(const SuggestionExplanation::Strategy &strategy);

    bool namesItem() const { return index >= 0; }
    // The line as a person reads it in a tree: without the text's indentation
    // and bullet, e.g. "Objective: Keep roadside ...".
    QString text(const ScreeningModel &model) const;

    bool operator==(const ExplanationNode &other) const;
    bool operator!=(const ExplanationNode &other) const { return !(*this == other); }
};

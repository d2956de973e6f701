#pragma once

#include "model/screeningmodel.h"
#include "reports/screeningsource.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class Screening;

// Why each strategy is suggested or not, read from the knowledge base (the
// names and the base matrices) and the screening of the working matrices
// (Screening). It changes nothing and stores nothing: a strategy counts as
// suggested exactly when one of the form's strategies list's items stands for
// it (a click on the item shows its contract terms), that is, in a knowledge
// base whose names the lists can tell apart, when a remaining goal reaches
// one of its objectives and it keeps a link to an organizational condition.
class SuggestionExplanation
{
public:
    // Why a strategy is not suggested, in the order they are given.
    enum class Reason {
        NotInKnowledgeBase,       // the base links it to no objective or to no condition
        NoGoalReachesObjectives,  // no remaining goal links any of its objectives
        NoConditionLinks,         // none of its working condition links is left
        // Reached and linked, but the list already shows an item whose name
        // begins with its own, letter case ignored, and that item stands for
        // another strategy.
        NameTaken,
    };

    struct Path {
        int goal;
        int objective;

        bool operator==(const Path &other) const { return goal == other.goal && objective == other.objective; }
    };

    // An objective of a strategy that no remaining goal links, with the goals
    // that link it in the knowledge base.
    struct UnreachedObjective {
        int objective;
        std::vector<int> deletedGoals;  // no longer in the goals list
        std::vector<int> listedGoals;   // still listed, their link to the objective deleted
    };

    struct Strategy {
        int index;
        bool suggested;
        std::vector<Path> paths;         // still-set goal -> objective -> strategy chains, by objective
        std::vector<int> conditions;     // still-set condition links
        std::vector<int> contractTerms;  // its terms in the working matrix
        std::vector<Reason> reasons;     // empty exactly when suggested

        // What the reasons rest on, for a strategy that is not suggested.
        bool objectivesInKnowledgeBase;
        bool conditionsInKnowledgeBase;
        std::vector<UnreachedObjective> unreachedObjectives;
        // The conditions that favour it in the knowledge base, split by
        // whether the conditions list still shows them.
        std::vector<int> conditionsGone;
        std::vector<int> conditionsErased;
        // The strategy that the item bearing its name stands for: the one
        // shown in its place (NameTaken), or the one that brought in the item
        // that stands for this suggested strategy although no goal reaches
        // it; -1 otherwise.
        int sharesItemWith = -1;
    };

    // What the header of the text names.
    using Source = ScreeningSource;

    // The model must outlive the explanation: the text and the JSON take
    // their names from it.
    explicit SuggestionExplanation(const ScreeningModel &model);

    // All strategies in catalogue order.
    const std::vector<Strategy> &strategies() const { return m_strategies; }

    // Plain English for people: one byte per character (Latin-1), CR LF line
    // ends, like the reports.
    QByteArray text(const Source &source) const;
    // {"strategies": [...]} for scripts, UTF-8.
    QByteArray json() const;

private:
    // The strategy's still-set links and whether it is suggested.
    Strategy links(int s, const Screening &screening, const RelationMatrix &conditionLinks) const;
    void addReasons(Strategy &strategy, const std::vector<bool> &goalListed,
                    const std::vector<bool> &conditionListed) const;

    const ScreeningModel &m_model;
    std::vector<Strategy> m_strategies;
};

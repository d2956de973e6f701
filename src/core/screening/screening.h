#pragma once

#include "model/relationmatrix.h"
#include "model/screeningmodel.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class ListBox;

// The seven lists of the screening form, in the order the form declares them.
enum class FormList { Goals, Objectives, Measures, SpecificMeasures, Conditions, Strategies, ContractTerms };
inline constexpr int kFormListCount = 7;

// The five captions and two notes that the screening logic writes.
enum class FormText {
    ObjectivesCaption,
    MeasuresCaption,
    ConditionsCaption,
    StrategiesCaption,
    ContractTermsCaption,
    MeasuresNote,
    StrategiesNote,
};
inline constexpr int kFormTextCount = 7;

// What the screening knows of a list: the catalogue whose names it holds, the
// caption over it that names the group of the item in focus, and the note
// that spells out the groups of a marked item.
struct FormListTexts {
    Catalogue catalogue;
    std::optional<FormText> caption;
    std::optional<FormText> note;
};

// The seven lists, in FormList order.
inline constexpr std::array<FormListTexts, kFormListCount> kFormListTexts = {{
    {Catalogue::Goals, std::nullopt, std::nullopt},
    {Catalogue::Objectives, FormText::ObjectivesCaption, std::nullopt},
    {Catalogue::PerfMeasures, FormText::MeasuresCaption, FormText::MeasuresNote},
    {Catalogue::SpecificMeasures, std::nullopt, std::nullopt},
    {Catalogue::OrgConditions, FormText::ConditionsCaption, std::nullopt},
    {Catalogue::Strategies, FormText::StrategiesCaption, FormText::StrategiesNote},
    {Catalogue::ContractTerms, FormText::ContractTermsCaption, std::nullopt},
}};

constexpr const FormListTexts &textsOf(FormList l)
{
    return kFormListTexts[static_cast<std::size_t>(l)];
}

// The texts a step writes, by FormText; none where a text stays as it is.
using FormTexts = std::array<std::optional<QString>, kFormTextCount>;

// Writes into `texts` what a list's caption and note read while the item that
// stands for the catalogue index `index` has the focus: its group or its mark,
// and the mark's note. Without an index, while no item has the focus, the
// caption reads without a group where its catalogue has such a caption. A
// list without a caption or note writes nothing.
void WriteFocusTexts(FormList l, std::optional<int> index, FormTexts &texts);

// The arguments of a refresh, one per list; strategySel governs the
// strategies and their contract terms. 0 or more rebuilds the list and puts
// its selection or caret there, clamped to the last item; a negative one
// leaves the list alone. Calls say what they rebuild by name, for example
// RefreshArguments::noList().measuresAt(0).specificMeasuresAt(0).
struct RefreshArguments {
    // A list neither rebuilt nor reselected.
    static constexpr int kLeave = -1;

    int goalSel = 0;
    int objectiveSel = 0;
    int measureSel = 0;
    int specificSel = 0;
    int conditionSel = 0;
    int strategySel = 0;

    // Every list rebuilt, each with its selection or caret on its first item.
    static constexpr RefreshArguments everyList() { return {}; }
    // No list rebuilt: the calls below name those that are.
    static constexpr RefreshArguments noList() { return {kLeave, kLeave, kLeave, kLeave, kLeave, kLeave}; }

    // The list rebuilt, its selection or caret at the position.
    constexpr RefreshArguments goalsAt(int position) const { return with(&RefreshArguments::goalSel, position); }
    constexpr RefreshArguments objectivesAt(int position) const
    {
        return with(&RefreshArguments::objectiveSel, position);
    }
    constexpr RefreshArguments measuresAt(int position) const { return with(&RefreshArguments::measureSel, position); }
    constexpr RefreshArguments specificMeasuresAt(int position) const
    {
        return with(&RefreshArguments::specificSel, position);
    }
    constexpr RefreshArguments conditionsAt(int position) const
    {
        return with(&RefreshArguments::conditionSel, position);
    }
    // The strategies and the contract terms of the one selected.
    constexpr RefreshArguments strategiesAt(int position) const
    {
        return with(&RefreshArguments::strategySel, position);
    }
    // The goals list left as it is.
    constexpr RefreshArguments leavingGoals() const { return goalsAt(kLeave); }

private:
    constexpr RefreshArguments with(int RefreshArguments::*field, int position) const
    {
        RefreshArguments arguments = *this;
        arguments.*field = position;
        return arguments;
    }
};

// The form's lists as they stand before a refresh, for the stages that read
// a list the same refresh does not rebuild: the measures are tested against
// the objectives list, the specific measures are those of the measure under
// the measures list's caret, and no condition is listed while the strategies
// list is empty. A missing list counts as empty; a full refresh reads none.
struct ListsBefore {
    const ListBox *objectives = nullptr;
    const ListBox *measures = nullptr;
    const ListBox *strategies = nullptr;
};

// A list as a refresh rebuilds it.
struct RebuiltList {
    // Catalogue indices in the order the list receives them; a sorted list
    // puts each in its place.
    std::vector<int> items;
    // The item selected (single-selection lists), or the item selected to
    // put the caret on it and deselected again at the end (goals, objectives,
    // conditions); -1 for none. The measures list gets no selection: its
    // caret stays on the first item.
    int position = -1;
};

// The screening rule, "what the remaining links still reach", in one place:
// from the catalogues and a set of matrices (the working ones; the review
// passes the base) it decides everything a refresh of the form decides: the
// items of each list it rebuilds, in order, and the item selected; the
// captions and notes it writes; and the strategies whose StrategyCondition
// rows it clears. It changes nothing. The form applies it in RefreshLists;
// the report, the explanation, the knowledge-base review and quendrel-report
// read a full refresh.
//
// The stages run in this order, each only when its argument asks for it:
// goals that link an objective; objectives that a goal links; performance
// measures linked to an objective the objectives list holds (by name); the
// specific measures of the measure under the caret; strategies reached from
// an objective a goal links that keep a condition link, in the order first
// reached, one item per name; the conditions of the strategies that keep
// their links (none while no strategy is listed); the contract terms of the
// selected strategy. A strategy whose name no item bears loses its condition
// links.
class Screening
{
public:
    // A full refresh: every argument 0.
    Screening(const ScreeningModel &model, const MatrixSet &matrices);
    Screening(const ScreeningModel &model, const MatrixSet &matrices, const RefreshArguments &arguments,
              const ListsBefore &before);

    // The list as the refresh rebuilds it; none when it leaves the list alone.
    const std::optional<RebuiltList> &list(FormList l) const { return m_lists[static_cast<std::size_t>(l)]; }
    // The items of a list, empty when the refresh leaves it alone.
    const std::vector<int> &items(FormList l) const;
    // The texts the refresh writes; none where it leaves a text as it is.
    const FormTexts &texts() const { return m_texts; }
    // The strategies whose StrategyCondition row the refresh clears, in
    // catalogue order: those whose name no item of the strategies list bears.
    const std::vector<int> &clearedConditionRows() const { return m_clearedRows; }

    // Whether a goal reaches the strategy through one of its objectives.
    bool reached(int strategy) const { return m_reached[static_cast<std::size_t>(strategy)]; }
    // Whether an item of the strategies list bears the strategy's name, so
    // that the strategy keeps its condition links.
    bool keepsConditionLinks(int strategy) const { return m_keepsLinks[static_cast<std::size_t>(strategy)]; }
    // The catalogue item that a listed item (given by the catalogue index it
    // was listed for) stands for: the first of its catalogue whose name the
    // item bears exactly. A click on a strategy shows that one's contract
    // terms, a Delete clears that one's links.
    int standsFor(FormList l, int item) const;
    // The strategies that the strategies list's items stand for, in the
    // list's order: the suggested strategies.
    std::vector<int> suggestedStrategies() const;
    // The StrategyCondition links as the refresh leaves them.
    RelationMatrix conditionLinksLeft() const;

private:
    void listGoals(int goalSel);
    void listObjectives(int objectiveSel);
    void listMeasures(int measureSel, const ListBox *objectivesBefore);
    void listSpecificMeasures(int specificSel, const ListBox *measuresBefore);
    void suggestStrategies(int strategySel);
    void listConditions(int conditionSel, const ListBox *strategiesBefore);
    void listContractTerms();

    RebuiltList &rebuild(FormList l);
    // The caption (and note) of the listed item in focus, or of no item.
    void showItemCaption(FormList l, int item) { WriteFocusTexts(l, standsFor(l, item), m_texts); }
    void showBareCaption(FormList l) { WriteFocusTexts(l, std::nullopt, m_texts); }
    const QString &nameOf(FormList l, int item) const { return m_model.name(textsOf(l).catalogue, item); }

    const ScreeningModel &m_model;
    const MatrixSet &m_matrices;
    std::array<std::optional<RebuiltList>, kFormListCount> m_lists;
    FormTexts m_texts;
    std::vector<int> m_clearedRows;
    // Objectives that a goal links, as the objectives and strategies stages
    // both ask; known only when one of them runs.
    std::array<bool, kObjectiveCount> m_objectiveLinked{};
    std::array<bool, kStrategyCount> m_reached{};
    std::array<bool, kStrategyCount> m_keepsLinks{};
};

// The one step of a refresh that writes the model: the condition links that
// the screening clears are erased from the matrices.
void ClearConditionLinks(const Screening &screening, MatrixSet &matrices);
// The same on the model's working matrices.
void ClearConditionLinks(const Screening &screening, ScreeningModel &model);

// The screening form without widgets: start-up, the refresh cascade, the
// captions, and the user's selections, deletions and resets, as scenarios of
// steps over one small knowledge base.

#include "knowledgebasefixture.h"
#include "screening/captions.h"
#include "screening/screeningform.h"
#include "scripteddesktop.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// Expected note when the caption of measure 4 shows a single star. Measure 4 is first in the
// start-up measures list, so it is also the note in kStartUp and after deleting every measure in
// the DeletingEveryGoal scenario.
const char kMeasureStarNote[] =
    "* : Preservation; Mobility/Accessibility; Operations and Maintenance; Safety; Delivery";
// Expected note for measure 7, whose caption shows two stars. The Captions table expects it for
// index 7, and the scenarios expect it when the caret rests on measure 7.
const char kMeasureTwoStarNote[] =
    "** : Preservation; Mobility/Accessibility; Operations and Maintenance; Safety, Eco. Devp.; Environmental Impacts; "
    "Social Impacts; Security";
// Expected note for strategies 0 and 2, whose captions show a single star. Strategy 2 is first in
// the start-up strategies list, so kStartUp expects this note.
const char kStrategyStarNote[] = "* : Comprehensive Trans. Asset Magt.; Critical Func. - Regional Scale";

// Goals 0, 2 and 5 reach objectives 1, 10 and 20; objective 7 is linked by
// no goal. Strategies 2 and 5 hang on objective 1 (5 linked first), 0 on
// objective 10, 7 on objective 20 but without conditions, 9 only on
// objective 7. Some names sort away from their index.
KnowledgeBaseFixture sampleKnowledgeBase()
{
    // Each link call marks one cell of the named matrix, with the first number as the row and the
    // second as the column. The goalRows and objectiveColumns observations read these back from
    // the working matrices.
    KnowledgeBaseFixture kb;
    // Goal 2 reaches objectives 1 and 10, but goal 5 reaches only 20. That is why deleting
    // objective 10 keeps every goal, while deleting objective 20 drops goal 5.
    for (auto [g, o] : {std::pair{0, 1}, {2, 1}, {2, 10}, {5, 20}})
        kb.link(Matrix::GoalObjective, g, o);
    // Measure 6 is linked only to objective 7, which no goal reaches. So measure 6 is missing from
    // the start-up list "[4 5 7 8 42]", yet its row still counts in measureRows ("4 5 6 7 8 42").
    for (auto [m, o] : {std::pair{4, 7}, {4, 10}, {5, 1}, {6, 7}, {7, 10}, {8, 20}, {42, 1}})
        kb.link(Matrix::MeasureObjective, m, o);
    // Measure 4 has three specific measures and measure 8 has two. Measure 4 is first in its list,
    // so its specifics are the ones shown at start-up.
    for (auto [m, s] : {std::pair{4, 200}, {4, 3}, {4, 17}, {8, 100}, {8, 50}, {42, 0}})
        kb.link(Matrix::MeasureSpecific, m, s);
    // These three names make the list "[200 17 3]": alpha, beta, Zulu. That order agrees neither
    // with the indices nor with a case-sensitive sort, where "Zulu" would come first.
    kb.name(Catalogue::SpecificMeasures, 200) = QStringLiteral("alpha specific");
    kb.name(Catalogue::SpecificMeasures, 17) = QStringLiteral("beta specific");
    kb.name(Catalogue::SpecificMeasures, 3) = QStringLiteral("Zulu specific");
    // Strategy 7 reaches objective 20 but has no condition row below, and it is absent from "[2 5
    // 0]". Strategy 9 hangs only on objective 7, so it is absent as well.
    for (auto [s, o] : {std::pair{5, 1}, {2, 1}, {0, 10}, {7, 20}, {9, 7}})
        kb.link(Matrix::StrategyObjective, s, o);
    // Naming condition 25 "apple condition" puts it first in "[25 3 16 20]". Strategy 0 has
    // condition 25 alone, so deleting that condition removes strategy 0 from the strategies list.
    for (auto [s, c] : {std::pair{5, 3}, {5, 16}, {2, 20}, {2, 3}, {0, 25}, {9, 1}})
        kb.link(Matrix::StrategyCondition, s, c);
    kb.name(Catalogue::OrgConditions, 25) = QStringLiteral("apple condition");
    // Strategy 2 carries three terms, "Award term" sorting first as "[8 1 5]". Strategy 0 carries
    // term 6 alone, and strategy 5 carries none, which the scenarios use to reach an empty terms
    // list.
    for (auto [s, t] : {std::pair{2, 8}, {2, 1}, {2, 5}, {0, 6}})
        kb.link(Matrix::StrategyContractTerm, s, t);
    kb.name(Catalogue::ContractTerms, 8) = QStringLiteral("Award term");
    return kb;
}

// A list as "[catalogue indices of its items] sel{selected positions} curN".
QString render(const ScreeningForm &form, FormList l)
{
    // Each visible item is turned back into a catalogue index by its text. For duplicate names
    // this yields the first matching index, as the "[1 10 1]" expectation shows. Selected
    // positions and the caret stay list positions.
    const ListBox &box = form.list(l);
    QStringList indices, selected;
    for (int i = 0; i < box.GetCount(); ++i) {
        indices << QString::number(form.model().indexOf(ScreeningForm::catalogueOf(l), box.GetText(i)));
        if (box.isSelected(i))
            selected << QString::number(i);
    }
    // QString::arg with two strings fills %1 and %2, and the next arg fills the lowest remaining
    // marker, %3. An empty list renders as "[] sel{} cur-1".
    return QStringLiteral("[%1] sel{%2} cur%3")
        .arg(indices.join(QLatin1Char(' ')), selected.join(QLatin1Char(' ')))
        .arg(box.GetCurSel());
}

// Reports, space-separated, each row of a matrix that still holds a link. It is applied to the
// working matrices to show which goals, measures or strategies survive deletions and come back
// after resets.
QString linkedRows(const RelationMatrix &m)
{
    QStringList rows;
    for (int r = 0; r < m.rows(); ++r) {
        if (m.rowHasLink(r))
            rows << QString::number(r);
    }
    return rows.join(QLatin1Char(' '));
}

// The column counterpart of linkedRows, used to see which objectives or conditions still carry a
// link.
QString linkedColumns(const RelationMatrix &m)
{
    QStringList columns;
    for (int c = 0; c < m.columns(); ++c) {
        if (m.columnHasLink(c))
            columns << QString::number(c);
    }
    return columns.join(QLatin1Char(' '));
}

// Everything a step can be checked on, by name.
std::map<std::string, QString> observe(const ScreeningForm &form, const ScriptedDesktop &desktop)
{
    // Matrices are read from the working set, not the base set, so the matrix observations show
    // deletions. Notices are the desktop's whole log joined by " | ", so they keep every earlier
    // step's notices as well.
    const MatrixSet &work = form.model().workingMatrices();
    return {
        {"goals", render(form, FormList::Goals)},
        {"objectives", render(form, FormList::Objectives)},
        {"measures", render(form, FormList::Measures)},
        {"specifics", render(form, FormList::SpecificMeasures)},
        {"conditions", render(form, FormList::Conditions)},
        {"strategies", render(form, FormList::Strategies)},
        {"terms", render(form, FormList::ContractTerms)},
        {"objectivesCaption", form.text(FormText::ObjectivesCaption)},
        {"measuresCaption", form.text(FormText::MeasuresCaption)},
        {"measuresNote", form.text(FormText::MeasuresNote)},
        {"conditionsCaption", form.text(FormText::ConditionsCaption)},
        {"strategiesCaption", form.text(FormText::StrategiesCaption)},
        {"strategiesNote", form.text(FormText::StrategiesNote)},
        {"termsCaption", form.text(FormText::ContractTermsCaption)},
        {"modified", form.model().isModified() ? QStringLiteral("yes") : QStringLiteral("no")},
        {"notices", desktop.notices.join(QStringLiteral(" | "))},
        {"goalRows", linkedRows(work[Matrix::GoalObjective])},
        {"objectiveColumns", linkedColumns(work[Matrix::GoalObjective])},
        {"measureRows", linkedRows(work[Matrix::MeasureObjective])},
        {"strategyConditionRows", linkedRows(work[Matrix::StrategyCondition])},
        {"conditionColumns", linkedColumns(work[Matrix::StrategyCondition])},
    };
}

using Expectations = std::vector<std::pair<std::string, QString>>;

// Only the listed keys are checked, so a step names just what it expects to see. A key missing
// from observe stops the check through ASSERT_NE, which returns from this function.
void expectState(const ScreeningForm &form, const ScriptedDesktop &desktop, const Expectations &expected)
{
    const auto seen = observe(form, desktop);
    for (const auto &[key, value] : expected) {
        auto found = seen.find(key);
        ASSERT_NE(found, seen.end()) << "no such observation: " << key;
        EXPECT_EQ(found->second.toStdString(), value.toStdString()) << key;
    }
}

// What start-up shows for the sample knowledge base.
const Expectations kStartUp = {
    {"goals", "[0 2 5] sel{} cur0"},
    {"objectives", "[1 10 20] sel{} cur0"},
    {"measures", "[4 5 7 8 42] sel{} cur0"},
    {"specifics", "[200 17 3] sel{0} cur0"},
    {"strategies", "[2 5 0] sel{0} cur0"},
    {"conditions", "[25 3 16 20] sel{} cur0"},
    {"terms", "[8 1 5] sel{0} cur0"},
    {"objectivesCaption", "Objectives:"},
    {"measuresCaption", "Perf. Measures: *"},
    {"measuresNote", kMeasureStarNote},
    {"conditionsCaption", "Org. Cond.:"},
    {"strategiesCaption", "Strategies: *"},
    {"strategiesNote", kStrategyStarNote},
    {"termsCaption", "Contr. Terms: Award"},
    {"modified", "no"},
    {"notices", ""},
    {"strategyConditionRows", "0 2 5"},  // strategy 9 is not suggested
    {"conditionColumns", "3 16 20 25"},
};

// The base expectations with some replaced or added.
Expectations with(Expectations base, const Expectations &changes)
{
    // The base is taken by value, so kStartUp is never changed. A key already present gets the new
    // value in place, and an unknown key is appended and checked too.
    for (const auto &change : changes) {
        auto found = std::find_if(base.begin(), base.end(), [&](const auto &e) { return e.first == change.first; });
        if (found != base.end())
            found->second = change.second;
        else
            base.push_back(change);
    }
    return base;
}

// A step acts on the form that earlier steps of the same scenario left behind, then its
// expectations are checked. The 'what' text is attached to any failure through SCOPED_TRACE.
struct Step {
    const char *what;
    std::function<void(ScreeningForm &)> act;
    Expectations expected;
};

// Steps share one form and one desktop, so selections, carets, deletions, notices and the flag
// carry over from step to step.
struct Scenario {
    const char *name;
    std::vector<Step> steps;
    // Changes to the sample, made before start-up.
    std::function<void(ScreeningModel &)> prepare = [](ScreeningModel &) {};
};

// Copies the base set, marks the cell and writes the copy to both the base and working sets. The
// link is then present whichever set the start-up refresh reads.
void linkBoth(ScreeningModel &model, Matrix m, int row, int column)
{
    MatrixSet cells = model.baseMatrices();
    cells[m].setCell(row, column, 1);
    model.setBaseMatrices(cells);
    model.setWorkingMatrices(cells);
}

// Clicks run in the given order, one UserClick each. The last position clicked decides the caret
// and the caption, which is why scenarios click "the marked measure last".
std::function<void(ScreeningForm &)> clicks(FormList l, std::vector<int> positions)
{
    return [l, positions](ScreeningForm &f) {
        for (int p : positions)
            f.UserClick(l, p);
    };
}

// The comma fold runs the actions left to right on the same form, so a later action sees what an
// earlier one did.
template <typename... Actions>
std::function<void(ScreeningForm &)> then(Actions... actions)
{
    return [=](ScreeningForm &f) { (actions(f), ...); };
}

// Adapts an argument-free handler such as OnDeleteGoals, given as a member pointer, into a step
// action.
auto member(void (ScreeningForm::*handler)())
{
    return [handler](ScreeningForm &f) { (f.*handler)(); };
}

// Action for steps that only check the state left by start-up.
const auto nothing = [](ScreeningForm &) {};

// Each scenario starts from a fresh form and the sample knowledge base; see the test body below
// for the order of loading, preparing and refreshing.
std::vector<Scenario> scenarios()
{
    return {
        {"StartUpFillsEveryList", {{"start-up", nothing, kStartUp}}},
        {"ArgumentsBeyondTheEndActOnTheLastItem",
         {{"refresh with 99",
           [](ScreeningForm &f) {
               // Every argument lies past the end of its list, and the form acts on the last item
               // instead. The captions follow measure 42 ("Social Impacts") and strategy 0, whose
               // only term 6 gives "Pricing", although the measures caret stays at 0.
               f.RefreshLists({99, 99, 99, 99, 99, 99});
           },
           {{"goals", "[0 2 5] sel{} cur2"},
            {"objectives", "[1 10 20] sel{} cur2"},
            {"measures", "[4 5 7 8 42] sel{} cur0"},
            {"measuresCaption", "Perf. Measures: Social Impacts"},
            {"measuresNote", ""},
            {"specifics", "[200 17 3] sel{2} cur2"},  // of the measure under the caret
            {"strategies", "[2 5 0] sel{2} cur2"},
            {"strategiesCaption", "Strategies: *"},
            {"conditions", "[25 3 16 20] sel{} cur3"},
            {"terms", "[6] sel{0} cur0"},
            {"termsCaption", "Contr. Terms: Pricing"}}}}},
        {"UserActionsFollowTheItemInFocus",
         {{"click objective 10",
           clicks(FormList::Objectives, {1}),
           {{"objectives", "[1 10 20] sel{1} cur1"}, {"objectivesCaption", "Objectives: Financial"}}},
          {"click measure 8: its specific measures, the objectives caption bare again",
           clicks(FormList::Measures, {3}),
           {{"measures", "[4 5 7 8 42] sel{3} cur3"},
            {"measuresCaption", "Perf. Measures: Mobility/Accessibility"},
            {"measuresNote", ""},
            {"specifics", "[50 100] sel{0} cur0"},
            {"objectives", "[1 10 20] sel{1} cur1"},
            {"objectivesCaption", "Objectives:"}}},
          {"refresh of nothing",
           [](ScreeningForm &f) {
               // The conditions caption is spoiled first. The expectation "Org. Cond.:" shows that
               // a refresh of no list still rewrites that caption, while the lists, selections and
               // other captions keep what the clicks set.
               f.setText(FormText::ConditionsCaption, QStringLiteral("x"));
               f.RefreshLists(RefreshArguments::noList());
           },
           {{"objectives", "[1 10 20] sel{1} cur1"},
            {"measures", "[4 5 7 8 42] sel{3} cur3"},
            {"specifics", "[50 100] sel{0} cur0"},
            {"measuresCaption", "Perf. Measures: Mobility/Accessibility"},
            {"conditionsCaption", "Org. Cond.:"}}},
          {"arrow up in the measures list moves only the caret",
           [](ScreeningForm &f) { f.UserArrow(FormList::Measures, -1); },
           {{"measures", "[4 5 7 8 42] sel{3} cur2"},
            {"measuresCaption", "Perf. Measures: **"},
            {"measuresNote", kMeasureTwoStarNote},
            {"specifics", "[] sel{} cur-1"}}},
          {"space selects the measure under the caret",
           [](ScreeningForm &f) {
               // Space adds measure 7, under the caret at position 2, to the selection, giving
               // sel{2 3}. The following arrow moves only the caret to position 1, measure 5,
               // whose caption is "Preservation" with no note.
               f.UserSpace(FormList::Measures);
               f.UserArrow(FormList::Measures, -1);
           },
           {{"measures", "[4 5 7 8 42] sel{2 3} cur1"},
            {"measuresCaption", "Perf. Measures: Preservation"},
            {"measuresNote", ""}}},
          {"click a condition",
           clicks(FormList::Conditions, {2}),
           {{"conditions", "[25 3 16 20] sel{2} cur2"}, {"conditionsCaption", "Org. Cond.: Work Location"}}},
          {"click a contract term",
           clicks(FormList::ContractTerms, {1}),
           {{"terms", "[8 1 5] sel{1} cur1"}, {"termsCaption", "Contr. Terms: Specification"}}},
          {"click strategy 5, which has no contract terms",
           clicks(FormList::Strategies, {1}),
           {{"strategies", "[2 5 0] sel{1} cur1"},
            {"strategiesCaption", "Strategies: Critical Func. - Regional Scale"},
            {"strategiesNote", ""},
            {"terms", "[] sel{} cur-1"},
            {"termsCaption", "Contr. Terms: Specification"},
            {"conditions", "[25 3 16 20] sel{2} cur2"}}},
          {"arrow down to strategy 0",
           [](ScreeningForm &f) { f.UserArrow(FormList::Strategies, 1); },
           {{"strategies", "[2 5 0] sel{2} cur2"},
            {"strategiesCaption", "Strategies: *"},
            {"strategiesNote", kStrategyStarNote},
            {"terms", "[6] sel{0} cur0"},
            {"termsCaption", "Contr. Terms: Pricing"}}},
          {"nothing of this counts as a change",
           then(clicks(FormList::Goals, {1}), clicks(FormList::SpecificMeasures, {1})),
           {{"goals", "[0 2 5] sel{1} cur1"}, {"specifics", "[] sel{} cur-1"}, {"modified", "no"}}}}},
        {"DeletesWithNothingSelectedOnlyTellTheUser",
         {{"every Delete at start-up",
           then(member(&ScreeningForm::OnDeleteGoals), member(&ScreeningForm::OnDeleteObjectives),
                member(&ScreeningForm::OnDeleteMeasures), member(&ScreeningForm::OnDeleteConditions)),
           with(kStartUp, {{"notices", "No goals selected. | No objectives selected. | "
                                       "No performance measure item selected. | "
                                       "No organizational condition item selected"},
                           {"goalRows", "0 2 5"},
                           {"measureRows", "4 5 6 7 8 42"}})},
          {"objectives selected while the goals list is empty",
           then([](ScreeningForm &f) { f.list(FormList::Goals).ResetContent(); }, clicks(FormList::Objectives, {0}),
                member(&ScreeningForm::OnDeleteObjectives)),
           {{"notices", "No goals selected. | No objectives selected. | No performance measure item selected. | "
                        "No organizational condition item selected | No objectives selected."},
            {"objectives", "[1 10 20] sel{0} cur0"},
            {"objectiveColumns", "1 10 20"},
            {"modified", "no"}}}}},
        {"DeleteObjectivesRebuildsEveryListAndResetsBringThemBack",
         {{"delete objective 10",
           then(clicks(FormList::Goals, {2}), clicks(FormList::Objectives, {1}),
                member(&ScreeningForm::OnDeleteObjectives)),
           {{"modified", "yes"},
            {"objectiveColumns", "1 20"},
            {"goals", "[0 2 5] sel{} cur2"},  // the goals' caret is kept
            {"objectives", "[1 20] sel{} cur0"},
            {"measures", "[5 8 42] sel{} cur0"},
            {"measuresCaption", "Perf. Measures: Preservation"},
            {"measuresNote", ""},
            {"specifics", "[] sel{} cur-1"},
            {"strategies", "[2 5] sel{0} cur0"},
            {"strategyConditionRows", "2 5"},
            {"conditions", "[3 16 20] sel{} cur0"},
            {"terms", "[8 1 5] sel{0} cur0"}}},
          {"reset objectives: strategy 0 stays out, its conditions erased",
           member(&ScreeningForm::OnResetObjectives),
           {{"modified", "yes"},
            {"objectiveColumns", "1 10 20"},
            {"goals", "[0 2 5] sel{} cur2"},
            {"objectives", "[1 10 20] sel{} cur0"},
            {"measures", "[4 5 7 8 42] sel{} cur0"},
            {"strategies", "[2 5] sel{0} cur0"},
            {"strategyConditionRows", "2 5"},
            {"conditions", "[3 16 20] sel{} cur0"}}},
          {"reset conditions brings strategy 0 back",
           member(&ScreeningForm::OnResetConditions),
           {{"modified", "yes"},
            {"strategies", "[2 5 0] sel{0} cur0"},
            {"strategyConditionRows", "0 2 5"},
            {"conditions", "[25 3 16 20] sel{} cur0"},
            {"terms", "[8 1 5] sel{0} cur0"}}},
          {"deleting the only objective of goal 5 drops the goal",
           then(clicks(FormList::Objectives, {2}), member(&ScreeningForm::OnDeleteObjectives)),
           {{"goals", "[0 2] sel{} cur1"}, {"objectives", "[1 10] sel{} cur0"}, {"goalRows", "0 2"}}}}},
        {"ResetObjectivesKeepsDeletedGoalsDeleted",
         {{"delete goal 0",
           then(clicks(FormList::Goals, {0}), member(&ScreeningForm::OnDeleteGoals)),
           {{"goals", "[2 5] sel{} cur0"}, {"objectives", "[1 10 20] sel{} cur0"}, {"goalRows", "2 5"}}},
          {"delete objective 1",
           then(clicks(FormList::Objectives, {0}), member(&ScreeningForm::OnDeleteObjectives)),
           {{"goals", "[2 5] sel{} cur0"},
            {"objectives", "[10 20] sel{} cur0"},
            {"strategies", "[0] sel{0} cur0"},
            {"strategyConditionRows", "0"}}},
          {"reset objectives",
           then(clicks(FormList::Goals, {1}), member(&ScreeningForm::OnResetObjectives)),
           {{"goals", "[2 5] sel{1} cur1"},
            {"goalRows", "2 5"},
            {"objectiveColumns", "1 10 20"},
            {"objectives", "[1 10 20] sel{} cur0"},
            {"strategies", "[0] sel{0} cur0"},
            {"modified", "yes"}}}}},
        {"ResetsLeaveTheModifiedFlagAlone",
         {{"three resets",
           then(member(&ScreeningForm::OnResetObjectives), member(&ScreeningForm::OnResetMeasures),
                member(&ScreeningForm::OnResetConditions)),
           {{"modified", "no"}, {"notices", ""}, {"objectives", "[1 10 20] sel{} cur0"}}},
          {"delete measures 4, 7 and 42, highest first",
           then(clicks(FormList::Measures, {4, 2, 0}), member(&ScreeningForm::OnDeleteMeasures)),
           {{"modified", "yes"},
            {"measureRows", "5 6 8"},
            {"measures", "[5 8] sel{} cur0"},
            {"measuresCaption", "Perf. Measures: Preservation"},
            {"specifics", "[] sel{} cur-1"},
            {"goals", "[0 2 5] sel{} cur0"}}},
          {"reset measures",
           member(&ScreeningForm::OnResetMeasures),
           {{"modified", "yes"}, {"measureRows", "4 5 6 7 8 42"}, {"measures", "[4 5 7 8 42] sel{} cur0"}}}}},
        {"DeletingEveryMeasureLeavesTheBareCaptionOverTheNote",
         {{"select all, the marked measure last, and delete",
           then(clicks(FormList::Measures, {4, 3, 1, 0, 2}), member(&ScreeningForm::OnDeleteMeasures)),
           {{"measures", "[] sel{} cur-1"},
            {"specifics", "[] sel{} cur-1"},
            {"measuresCaption", "Perf. Measures:"},
            {"measuresNote", kMeasureTwoStarNote},
            {"measureRows", "6"},
            {"strategies", "[2 5 0] sel{0} cur0"}}}}},
        {"DeleteConditionsGoesByTextInTheSortedList",
         {{"delete the conditions at positions 0 and 2",
           then(clicks(FormList::Conditions, {0, 2}), member(&ScreeningForm::OnDeleteConditions)),
           {{"conditionColumns", "3 20"},
            {"conditions", "[3 20] sel{} cur0"},
            {"conditionsCaption", "Org. Cond.:"},
            {"strategies", "[2 5] sel{0} cur0"},
            {"strategyConditionRows", "2 5"},
            {"terms", "[8 1 5] sel{0} cur0"}}},
          {"delete the rest: no strategy is left",
           then(clicks(FormList::Conditions, {0, 1}), member(&ScreeningForm::OnDeleteConditions)),
           {{"conditions", "[] sel{} cur-1"},
            {"strategies", "[] sel{} cur-1"},
            {"strategiesCaption", "Strategies:"},
            {"strategiesNote", kStrategyStarNote},
            {"terms", "[] sel{} cur-1"},
            {"termsCaption", "Contr. Terms: Award"},
            {"conditionsCaption", "Org. Cond.:"}}},
          {"reset conditions undoes every deletion",
           member(&ScreeningForm::OnResetConditions),
           {{"strategies", "[2 5 0] sel{0} cur0"},
            {"conditions", "[25 3 16 20] sel{} cur0"},
            {"strategyConditionRows", "0 2 5"},
            {"termsCaption", "Contr. Terms: Award"},
            {"modified", "yes"}}}}},
        {"DeletingEveryGoalEmptiesEveryList",
         {{"delete all goals",
           then(clicks(FormList::Goals, {0, 1, 2}), member(&ScreeningForm::OnDeleteGoals)),
           {{"goals", "[] sel{} cur-1"},
            {"objectives", "[] sel{} cur-1"},
            {"measures", "[] sel{} cur-1"},
            {"specifics", "[] sel{} cur-1"},
            {"strategies", "[] sel{} cur-1"},
            {"conditions", "[] sel{} cur-1"},
            {"terms", "[] sel{} cur-1"},
            {"goalRows", ""},
            {"strategyConditionRows", ""},
            {"objectivesCaption", "Objectives:"},
            {"measuresCaption", "Perf. Measures:"},
            {"measuresNote", kMeasureStarNote},
            {"conditionsCaption", "Org. Cond.:"},
            {"strategiesCaption", "Strategies:"},
            {"strategiesNote", kStrategyStarNote},
            {"termsCaption", "Contr. Terms: Award"},
            {"modified", "yes"}}},
          {"the empty lists ignore the user",
           then(clicks(FormList::Goals, {0}), clicks(FormList::Strategies, {0}),
                [](ScreeningForm &f) {
                    // The arrow and the space are sent to lists that are empty by now. The
                    // expectations show no notice and no change, alongside the clicks before them.
                    f.UserArrow(FormList::Objectives, 1);
                    f.UserSpace(FormList::Conditions);
                }),
           {{"goals", "[] sel{} cur-1"}, {"strategiesCaption", "Strategies:"}, {"notices", ""}}},
          {"every Delete now fails",
           then(member(&ScreeningForm::OnDeleteGoals), member(&ScreeningForm::OnDeleteObjectives),
                member(&ScreeningForm::OnDeleteMeasures), member(&ScreeningForm::OnDeleteConditions)),
           {{"notices", "No goals selected. | No objectives selected. | No performance measure item selected. | "
                        "No organizational condition item selected"}}},
          {"reset objectives brings nothing back: no goal is listed",
           member(&ScreeningForm::OnResetObjectives),
           {{"goalRows", ""}, {"objectives", "[] sel{} cur-1"}}},
          {"reset conditions: no strategy to list, so no condition either",
           member(&ScreeningForm::OnResetConditions),
           {{"strategies", "[] sel{} cur-1"}, {"conditions", "[] sel{} cur-1"}, {"strategyConditionRows", ""}}}}},
        {"MembershipIgnoresLetterCase",
         {{"start-up",
           nothing,
           {{"measures", "[4 5 6 7 8 42] sel{} cur0"},  // measure 6 reaches objective 7 by its name
            {"strategies", "[2 5 0] sel{0} cur0"},      // strategy 9 counts as listed ...
            {"strategyConditionRows", "0 2 5 9"},       // ... and keeps its conditions
            {"conditions", "[25 1 3 16 20] sel{} cur0"}}}},
         [](ScreeningModel &m) {
             // Objective 7 gets objective 1's name, in capitals. Matching names ignoring case then
             // treats objective 7 as reached, so measure 6, linked only to objective 7, is listed.
             m.setName(Catalogue::Objectives, 7, QStringLiteral("OBJECTIVES 001\n"));
             // Strategy 9's name is changed only in letter case from a listed strategy's. The
             // expectations show it counts as listed and keeps its condition row, bringing
             // condition 1 into the conditions list.
             m.setName(Catalogue::Strategies, 9, QStringLiteral("STRATEGIES 002\n"));
             // Gives strategy 9 a link to objective 1 in both matrix sets, so the link exists at
             // start-up.
             linkBoth(m, Matrix::StrategyObjective, 9, 1);
         }},
        {"MembershipByPrefixForANameWithoutLineFeed",
         {{"start-up", nothing, {{"measures", "[4 5 6 7 8 42] sel{} cur0"}}}},
         [](ScreeningModel &m) { m.setName(Catalogue::Objectives, 7, QStringLiteral("objectives 02")); }},
        {"DuplicateNamesActOnTheFirstItem",
         {{"objective 20 bears objective 1's name",
           clicks(FormList::Objectives, {2}),
           {{"objectives", "[1 10 1] sel{2} cur2"}, {"objectivesCaption", "Objectives: System Performance"}}},
          {"deleting it clears objective 1",
           then(clicks(FormList::Objectives, {0}), member(&ScreeningForm::OnDeleteObjectives)),
           {{"objectiveColumns", "10 20"}, {"objectives", "[10 1] sel{} cur0"}, {"goals", "[2 5] sel{} cur0"}}}},
         [](ScreeningModel &m) { m.setName(Catalogue::Objectives, 20, QStringLiteral("Objectives 001\n")); }},
    };
}

// Lets googletest print a scenario by its name in failure messages instead of dumping its bytes.
void PrintTo(const Scenario &scenario, std::ostream *os)
{
    *os << scenario.name;
}

// The parameter is a whole Scenario, and one test body runs it step by step.
class ScreeningFormScenario : public testing::TestWithParam<Scenario>
{
};

// One instantiation per scenario, each with its own form and desktop, so no state passes between
// scenarios.
TEST_P(ScreeningFormScenario, StepByStep)
{
    // The reference stays valid for the test, since googletest keeps the parameter alive.
    const Scenario &scenario = GetParam();
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    // Loading comes before prepare, so the scenario's renames and links change the loaded sample
    // rather than being overwritten by it.
    sampleKnowledgeBase().loadInto(form.model());
    scenario.prepare(form.model());
    // The refresh comes after prepare, so start-up already reflects the prepared names and links.
    form.RefreshLists(RefreshArguments::everyList());
    // Clearing the flag here makes a step's "modified" observation reflect only actions taken
    // within the scenario.
    form.model().setModified(false);

    for (const Step &step : scenario.steps) {
        // Failures name the step, since several steps check the same keys.
        SCOPED_TRACE(step.what);
        step.act(form);
        expectState(form, desktop, step.expected);
    }
}

// googletest requires parameter names that are unique and made only of letters, digits and
// underscores, which the scenario names keep.
INSTANTIATE_TEST_SUITE_P(Sample, ScreeningFormScenario, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

TEST(ScreeningFormStartUp, LoadsTheDirectoryAndClearsTheModifiedFlag)
{
    // The sample is written as files into a fresh directory, so start-up is checked through
    // OnInitialUpdate rather than loadInto.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sampleKnowledgeBase().writeTo(dir.path());
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    // The flag is set beforehand, so the test shows that OnInitialUpdate clears it.
    form.model().setModified(true);

    form.OnInitialUpdate(dir.path());

    expectState(form, desktop, kStartUp);
    // The base matrices keep strategy 9's condition row, although kStartUp expects "0 2 5" for the
    // working matrices, where strategy 9 is not suggested.
    EXPECT_TRUE(form.model().baseMatrices()[Matrix::StrategyCondition].rowHasLink(9));
    // List items hold the names as read, line feed included.
    EXPECT_EQ(form.list(FormList::Goals).GetText(0), QStringLiteral("Goals 000\n"));
}

// A snapshot taken in the middle of a screening puts everything back that
// the steps after it changed: lists, selections, carets, captions, notes,
// matrices and the flag.
TEST(ScreeningFormSnapshot, RestoreBringsBackTheWholeForm)
{
    // The snapshot is taken after clicks in three lists, so selections, carets and captions differ
    // from their start-up values.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sampleKnowledgeBase().writeTo(dir.path());
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    form.OnInitialUpdate(dir.path());
    form.UserClick(FormList::Measures, 1);
    form.UserClick(FormList::Strategies, 1);
    form.UserClick(FormList::Conditions, 0);
    // Snapshot is compared by value with == and !=, and taken is kept unchanged while the form
    // moves on.
    const ScreeningForm::Snapshot taken = form.snapshot();
    // Everything observable at the moment of the snapshot, for comparison after restore.
    const auto observed = observe(form, desktop);

    // A deletion, a goal deletion and a reset, so lists, matrices and the flag all move away from
    // the snapshot.
    form.OnDeleteConditions();
    form.UserClick(FormList::Goals, 0);
    form.OnDeleteGoals();
    form.OnResetObjectives();
    // Ensures the steps really changed the form; otherwise the restore check below would prove
    // nothing.
    ASSERT_TRUE(form.snapshot() != taken);

    // After restore the form must equal the snapshot by value and must show what was observed when
    // it was taken.
    form.restore(taken);
    EXPECT_TRUE(form.snapshot() == taken);
    auto restored = observe(form, desktop);
    // Notices live in the desktop's log, not in the form, and deleting with nothing selected adds
    // to that log. So they are copied over before the whole maps are compared.
    restored["notices"] = observed.at("notices");
    EXPECT_EQ(restored, observed);

    // The flag is part of it.
    form.model().setModified(!taken.modified);
    EXPECT_TRUE(form.snapshot() != taken);
}

TEST(ScreeningFormStartUp, WithoutKnowledgeBaseFilesShowsEmptyListsAndTheFirstTexts)
{
    // The directory stays empty, so both knowledge base files are missing.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    // Texts of a fresh form before any start-up. They are checked first, so the later expectations
    // show which of them OnInitialUpdate replaces.
    const Expectations firstTexts = {
        {"objectivesCaption", "Objectives"},
        {"measuresCaption", "Performance Measures"},
        {"measuresNote", "PMNote"},
        {"conditionsCaption", "Organizatinoal Conditions"},
        {"strategiesCaption", "Suggested Asset Management Strategies"},
        {"strategiesNote", "StrategyNote"},
        {"termsCaption", "Contract Terms"},
    };
    expectState(form, desktop, firstTexts);

    // Start-up still runs with no files. It reports each missing file, leaves the lists empty,
    // shortens four captions and keeps both notes and the terms caption as they were.
    form.OnInitialUpdate(dir.path());

    expectState(form, desktop,
                {{"notices", "Parameter file paras.txt not found. | Matrix file matrices.txt not found."},
                 {"goals", "[] sel{} cur-1"},
                 {"terms", "[] sel{} cur-1"},
                 {"objectivesCaption", "Objectives:"},
                 {"measuresCaption", "Perf. Measures:"},
                 {"measuresNote", "PMNote"},
                 {"conditionsCaption", "Org. Cond.:"},
                 {"strategiesCaption", "Strategies:"},
                 {"strategiesNote", "StrategyNote"},
                 {"termsCaption", "Contract Terms"},
                 {"modified", "no"}});
}

// Checks the caption and note that one item gives its list. The indices are chosen on both sides
// of each boundary between groups and on each marked item.
TEST(Captions, GroupsMarksAndBoundaries)
{
    // Expected caption and note for one catalogue item, the note being empty for items without a
    // mark.
    struct Case {
        Catalogue catalogue;
        int index;
        const char *caption;
        const char *note;
    };
    // Indices 4 and 7 of the measures and 0, 2 and 7 of the strategies are the marked ones, and
    // the items next to them fall in ordinary groups. Goals and specific measures give an empty
    // caption and note.
    const Case cases[] = {
        {Catalogue::Objectives, 0, "Objectives: System Performance", ""},
        {Catalogue::Objectives, 8, "Objectives: System Performance", ""},
        {Catalogue::Objectives, 9, "Objectives: Financial", ""},
        {Catalogue::Objectives, 13, "Objectives: Financial", ""},
        {Catalogue::Objectives, 14, "Objectives: Analysis", ""},
        {Catalogue::Objectives, 22, "Objectives: Analysis", ""},
        {Catalogue::PerfMeasures, 3, "Perf. Measures: Preservation", ""},
        {Catalogue::PerfMeasures, 4, "Perf. Measures: *", kMeasureStarNote},
        {Catalogue::PerfMeasures, 5, "Perf. Measures: Preservation", ""},
        {Catalogue::PerfMeasures, 6, "Perf. Measures: Preservation", ""},
        {Catalogue::PerfMeasures, 7, "Perf. Measures: **", kMeasureTwoStarNote},
        {Catalogue::PerfMeasures, 8, "Perf. Measures: Mobility/Accessibility", ""},
        {Catalogue::PerfMeasures, 16, "Perf. Measures: Mobility/Accessibility", ""},
        {Catalogue::PerfMeasures, 17, "Perf. Measures: Operations & Maintenance", ""},
        {Catalogue::PerfMeasures, 26, "Perf. Measures: Safety", ""},
        {Catalogue::PerfMeasures, 27, "Perf. Measures: Safety", ""},
        {Catalogue::PerfMeasures, 28, "Perf. Measures: Economic Devp.", ""},
        {Catalogue::PerfMeasures, 33, "Perf. Measures: Environmental Impacts", ""},
        {Catalogue::PerfMeasures, 41, "Perf. Measures: Environmental Impacts", ""},
        {Catalogue::PerfMeasures, 42, "Perf. Measures: Social Impacts", ""},
        {Catalogue::PerfMeasures, 43, "Perf. Measures: Security", ""},
        {Catalogue::PerfMeasures, 44, "Perf. Measures: Security", ""},
        {Catalogue::PerfMeasures, 45, "Perf. Measures: Project Delivery", ""},
        {Catalogue::PerfMeasures, 50, "Perf. Measures: Project Delivery", ""},
        {Catalogue::OrgConditions, 7, "Org. Cond.: In-House Contr. Adm. & Purchasing Proc.", ""},
        {Catalogue::OrgConditions, 8, "Org. Cond.: In-House Personel", ""},
        {Catalogue::OrgConditions, 12, "Org. Cond.: In-House Personel", ""},
        {Catalogue::OrgConditions, 13, "Org. Cond.: In-House Equipment", ""},
        {Catalogue::OrgConditions, 15, "Org. Cond.: In-House Equipment", ""},
        {Catalogue::OrgConditions, 16, "Org. Cond.: Work Location", ""},
        {Catalogue::OrgConditions, 17, "Org. Cond.: Time Constraint", ""},
        {Catalogue::OrgConditions, 20, "Org. Cond.: Time Constraint", ""},
        {Catalogue::OrgConditions, 21, "Org. Cond.: Contractor", ""},
        {Catalogue::OrgConditions, 25, "Org. Cond.: Contractor", ""},
        {Catalogue::Strategies, 0, "Strategies: *", kStrategyStarNote},
        {Catalogue::Strategies, 1, "Strategies: Comprehensive Trans. Asset Magt.", ""},
        {Catalogue::Strategies, 2, "Strategies: *", kStrategyStarNote},
        {Catalogue::Strategies, 3, "Strategies: Critical Func. - Regional Scale", ""},
        {Catalogue::Strategies, 6, "Strategies: Critical Func. - Regional Scale", ""},
        {Catalogue::Strategies, 7, "Strategies: **", "** : Critical Func. - Regional Scale; Specific Assets"},
        {Catalogue::Strategies, 8, "Strategies: Specific Assets", ""},
        {Catalogue::Strategies, 9, "Strategies: Specific Assets", ""},
        {Catalogue::ContractTerms, 2, "Contr. Terms: Specification", ""},
        {Catalogue::ContractTerms, 3, "Contr. Terms: Pricing", ""},
        {Catalogue::ContractTerms, 6, "Contr. Terms: Pricing", ""},
        {Catalogue::ContractTerms, 7, "Contr. Terms: Award", ""},
        {Catalogue::ContractTerms, 8, "Contr. Terms: Award", ""},
        {Catalogue::Goals, 0, "", ""},
        {Catalogue::SpecificMeasures, 0, "", ""},
    };
    for (const Case &c : cases) {
        // The trace names the catalogue by its key and the index, since many cases expect the same
        // caption.
        SCOPED_TRACE(std::string(catalogueKey(c.catalogue)) + " " + std::to_string(c.index));
        EXPECT_EQ(Captions::itemCaption(c.catalogue, c.index).toStdString(), c.caption);
        EXPECT_EQ(Captions::itemNote(c.catalogue, c.index).toStdString(), c.note);
    }
}

}  // namespace

// The explanation of the suggestions: one small knowledge base with a
// strategy for each kind of reason, the text and JSON it gives, and many
// random screenings in which it must agree with the form.

#include "commands/projectcommands.h"
#include "knowledgebasefixture.h"
#include "reports/suggestionexplanation.h"
#include "screening/screeningform.h"
#include "scripteddesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using Reason = SuggestionExplanation::Reason;
using Indices = std::vector<int>;

// Goals 0 and 1 share objective 1; goal 2 alone reaches objectives 2 and 3,
// goal 3 objective 4.
//   strategy 0 on objective 0 with conditions 0 and 1 and terms 0 and 1;
//   strategy 1 on objective 1 with conditions 1 (shared with 0) and 2;
//   strategy 2 on objective 2 with condition 3;
//   strategy 3 on objective 0 with condition 4 alone;
//   strategy 4 on no objective, with condition 0;
//   strategy 5 on objective 0 with no condition;
//   strategy 6 on objective 3 with condition 5;
//   strategy 7 on objective 4 with condition 6;
//   strategies 8 and 9 linked to nothing.
KnowledgeBaseFixture reasonsKnowledgeBase()
{
    KnowledgeBaseFixture kb;
    // Each pair is a (goal, objective) cell of the goal-objective matrix; objective 0 is reached
    // through goal 0 alone, objective 1 through goals 0 and 1.
    for (auto [g, o] : {std::pair{0, 0}, {0, 1}, {1, 1}, {2, 2}, {2, 3}, {3, 4}})
        kb.link(Matrix::GoalObjective, g, o);
    // No pair names strategy 4, 8 or 9, so their objective rows stay empty in the base matrices;
    // the next loop leaves 5, 8 and 9 without a condition row, so each of those four gets
    // NotInKnowledgeBase.
    for (auto [s, o] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {6, 3}, {7, 4}})
        kb.link(Matrix::StrategyObjective, s, o);
    for (auto [s, c] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {6, 5}, {7, 6}})
        kb.link(Matrix::StrategyCondition, s, c);
    // Only strategies 0, 1 and 6 get contract terms; every other strategy must report an empty
    // term list.
    for (auto [s, t] : {std::pair{0, 0}, {0, 1}, {1, 2}, {6, 3}})
        kb.link(Matrix::StrategyContractTerm, s, t);
    return kb;
}

// For each catalogue index, the item whose text FindString matches that index's name, searching
// from the top, is selected. ASSERT_NE returns from this helper only, so the calling test keeps
// running with the selection made so far.
void selectIndices(ScreeningForm &form, FormList l, const Indices &indices)
{
    ListBox &box = form.list(l);
    for (int index : indices) {
        const int position = box.FindString(0, form.model().name(ScreeningForm::catalogueOf(l), index));
        ASSERT_NE(position, ListBox::LB_ERR) << "item " << index << " is not listed";
        box.SetSel(position, true);
    }
}

// Every item of a list is mapped back to a catalogue index by its text. The set orders the indices
// and merges items that map to the same one, so it can be compared with the explanation's index
// sets.
std::set<int> listedIndices(const ScreeningForm &form, FormList l)
{
    std::set<int> indices;
    const ListBox &box = form.list(l);
    for (int i = 0; i < box.GetCount(); ++i)
        indices.insert(form.model().indexOf(ScreeningForm::catalogueOf(l), box.GetText(i)));
    return indices;
}

// True when the row has no link at all; used both on the base matrices from the knowledge base and
// on the working matrices of the screening.
bool rowEmpty(const RelationMatrix &matrix, int row)
{
    return !matrix.rowHasLink(row);
}

// What the explanations checked so far have shown, so that a run of random
// screenings can tell that it met every kind of strategy.
struct Seen {
    // Number of suggested strategies summed over every check, so a strategy suggested in three
    // steps counts three times.
    int suggested = 0;
    // How often each reason was given, over all strategies and all checks.
    std::map<Reason, int> reasons;
    // Strategies that had at least one condition link erased while the condition stayed listed.
    int erasedWhileListed = 0;
};

// Everything the explanation claims, checked against the form and the
// matrices it was built from.
void expectAgreesWithForm(const ScreeningForm &form, Seen *seen = nullptr)
{
    const ScreeningModel &model = form.model();
    // The working block is copied before the explanation is built and compared after, which shows
    // that building an explanation leaves the working matrices untouched.
    const QByteArray before = model.workingBlock();
    const SuggestionExplanation explanation(model);
    ASSERT_EQ(model.workingBlock(), before) << "the explanation changed the working matrices";

    // What the form shows, as catalogue indices; the explanation is judged against these sets and
    // against both matrix sets.
    const std::set<int> strategiesListed = listedIndices(form, FormList::Strategies);
    const std::set<int> objectivesListed = listedIndices(form, FormList::Objectives);
    const std::set<int> conditionsListed = listedIndices(form, FormList::Conditions);
    // work is the screening's current state and base is what the knowledge base holds; most
    // reasons below compare the two.
    const MatrixSet &work = model.workingMatrices();
    const MatrixSet &base = model.baseMatrices();

    // One entry per strategy of the catalogue, at its own index, whether or not it is suggested.
    ASSERT_EQ(explanation.strategies().size(), static_cast<size_t>(kStrategyCount));
    std::set<int> suggested;
    std::set<int> conditionsLeft;
    for (int s = 0; s < kStrategyCount; ++s) {
        SCOPED_TRACE("strategy " + std::to_string(s));
        const SuggestionExplanation::Strategy &e = explanation.strategies()[static_cast<size_t>(s)];
        EXPECT_EQ(e.index, s);
        if (e.suggested)
            suggested.insert(s);
        // The union of every strategy's remaining conditions must equal the conditions list; this
        // is checked after the loop.
        conditionsLeft.insert(e.conditions.begin(), e.conditions.end());
        // Only a strategy whose name an item of the list bears keeps its
        // condition links.
        const bool nameListed =
            form.list(FormList::Strategies).FindString(0, model.name(Catalogue::Strategies, s)) != ListBox::LB_ERR;
        if (!nameListed) {
            EXPECT_TRUE(e.conditions.empty());
        }
        if (seen) {
            seen->suggested += e.suggested ? 1 : 0;
            for (Reason reason : e.reasons)
                ++seen->reasons[reason];
            seen->erasedWhileListed += e.conditionsErased.empty() ? 0 : 1;
        }
        // A strategy is suggested exactly when no reason is given against it.
        EXPECT_EQ(e.reasons.empty(), e.suggested);

        // Each path is a goal-objective link and a strategy-objective link in the working
        // matrices, through an objective the form still lists.
        for (const SuggestionExplanation::Path &path : e.paths) {
            EXPECT_TRUE(work[Matrix::GoalObjective].linked(path.goal, path.objective));
            EXPECT_TRUE(work[Matrix::StrategyObjective].linked(s, path.objective));
            EXPECT_EQ(objectivesListed.count(path.objective), 1u);
        }
        // Conditions given as remaining must be working links of this strategy, whether or not it
        // is suggested.
        for (int c : e.conditions)
            EXPECT_TRUE(work[Matrix::StrategyCondition].linked(s, c));
        // Counting each term rules out duplicates: a term appears once when the working matrix
        // links it and not at all otherwise. This also holds for strategies that are not
        // suggested.
        for (int t = 0; t < kContractTermCount; ++t) {
            const bool listed = std::count(e.contractTerms.begin(), e.contractTerms.end(), t) == 1;
            EXPECT_EQ(listed, work[Matrix::StrategyContractTerm].linked(s, t));
        }
        // The reasons and what they rest on are only checked for strategies that are left out.
        if (e.suggested)
            continue;

        // Every reason that holds is given, in order, and only those.
        bool reachable = false;
        // Reachable means linked, in the working matrix, to an objective the form still lists.
        for (int o : objectivesListed)
            reachable = reachable || work[Matrix::StrategyObjective].linked(s, o);
        std::vector<Reason> holding;
        // Either empty base row gives NotInKnowledgeBase. For example, strategy 5 has objective 0
        // but no condition in the base, so at start-up it gets this reason and then
        // NoConditionLinks.
        if (rowEmpty(base[Matrix::StrategyObjective], s) || rowEmpty(base[Matrix::StrategyCondition], s))
            holding.push_back(Reason::NotInKnowledgeBase);
        if (!reachable)
            holding.push_back(Reason::NoGoalReachesObjectives);
        // NoConditionLinks and NameTaken exclude each other, and NameTaken also needs the strategy
        // reachable, so it never comes with NoGoalReachesObjectives or NoConditionLinks. The
        // vector fixes the order the explanation must use.
        if (rowEmpty(work[Matrix::StrategyCondition], s))
            holding.push_back(Reason::NoConditionLinks);
        if (reachable && !rowEmpty(work[Matrix::StrategyCondition], s))
            holding.push_back(Reason::NameTaken);
        EXPECT_EQ(e.reasons, holding);
        // sharesItemWith is only checked when NameTaken is given. The other strategy must be
        // listed, and its name must begin with this strategy's name, letter case ignored; for
        // example "Strategies 000\n" begins with "strategies 00".
        if (!holding.empty() && holding.back() == Reason::NameTaken) {
            // The item that bears its name stands for the strategy named.
            ASSERT_GE(e.sharesItemWith, 0);
            EXPECT_NE(e.sharesItemWith, s);
            EXPECT_EQ(strategiesListed.count(e.sharesItemWith), 1u);
            EXPECT_TRUE(model.name(Catalogue::Strategies, e.sharesItemWith)
                            .startsWith(model.name(Catalogue::Strategies, s), Qt::CaseInsensitive));
        }

        // An unreached objective is one the strategy still links but the form no longer lists.
        // Each goal the base links to it is sorted by its working row: empty means deleted,
        // non-empty means still listed.
        for (const SuggestionExplanation::UnreachedObjective &o : e.unreachedObjectives) {
            EXPECT_TRUE(work[Matrix::StrategyObjective].linked(s, o.objective));
            EXPECT_EQ(objectivesListed.count(o.objective), 0u);
            for (int g : o.deletedGoals) {
                EXPECT_TRUE(base[Matrix::GoalObjective].linked(g, o.objective));
                EXPECT_TRUE(rowEmpty(work[Matrix::GoalObjective], g));
            }
            for (int g : o.listedGoals) {
                EXPECT_TRUE(base[Matrix::GoalObjective].linked(g, o.objective));
                EXPECT_FALSE(rowEmpty(work[Matrix::GoalObjective], g));
            }
        }
        // Gone conditions are base links whose condition has left the list. Erased ones are base
        // links whose condition is still listed, so the loss lies in the strategy's own working
        // row.
        for (int c : e.conditionsGone) {
            EXPECT_TRUE(base[Matrix::StrategyCondition].linked(s, c));
            EXPECT_EQ(conditionsListed.count(c), 0u);
        }
        for (int c : e.conditionsErased) {
            EXPECT_TRUE(base[Matrix::StrategyCondition].linked(s, c));
            EXPECT_EQ(conditionsListed.count(c), 1u);
        }
    }
    // Suggested strategies and listed strategies must be the same set; listedIndices maps an item
    // shared by two strategies of one name to a single index.
    EXPECT_EQ(suggested, strategiesListed);
    EXPECT_EQ(conditionsLeft, conditionsListed);
}

// --- one fixture per kind of reason -----------------------------------------

struct Expected {
    // Catalogue index of the strategy checked.
    int strategy;
    std::vector<Reason> reasons;  // empty: suggested
    // Expected (goal, objective) paths, in the order the explanation gives them, since vector
    // equality makes order count.
    std::vector<SuggestionExplanation::Path> paths;
    // Remaining condition links, followed by the gone and erased ones, all compared as ordered
    // vectors.
    Indices conditions;
    Indices gone;
    Indices erased;
    // (objective, deleted goals, listed goals) for each unreached objective
    std::vector<std::tuple<int, Indices, Indices>> unreached;
};

// A named screening. Its steps run after the fixture is loaded and every list refreshed once, and
// expected covers only the strategies the case is about.
struct ReasonCase {
    const char *name;
    std::function<void(ScreeningForm &)> steps;
    std::vector<Expected> expected;
};

// Lets gtest print a case by its name.
std::ostream &operator<<(std::ostream &os, const ReasonCase &c)
{
    return os << c.name;
}

// Short names so that each row of the table fits on one line.
constexpr Reason kBase = Reason::NotInKnowledgeBase;
constexpr Reason kNoGoal = Reason::NoGoalReachesObjectives;
constexpr Reason kNoLinks = Reason::NoConditionLinks;
constexpr Reason kNameTaken = Reason::NameTaken;

// Gives a strategy a new name and refreshes the form as a start-up would.
std::function<void(ScreeningForm &)> renamed(int strategy, const char *name)
{
    // The name pointer is captured by value; the callers pass string literals, which live for the
    // whole program.
    return [strategy, name](ScreeningForm &form) {
        form.model().setName(Catalogue::Strategies, strategy, QString::fromLatin1(name));
        // The name is set before the lists are rebuilt, so the refreshed strategies list already
        // shows the new name.
        form.model().RestoreWorkingMatrices();
        form.RefreshLists(RefreshArguments::everyList());
    };
}

// Rows are {strategy, reasons, paths, conditions, gone, erased, unreached}; strategies left out of
// a case are still checked by expectAgreesWithForm.
const ReasonCase kReasonCases[] = {
    {"start_up",
     [](ScreeningForm &) {},
     {
         {0, {}, {{0, 0}}, {0, 1}, {}, {}, {}},
         {1, {}, {{0, 1}, {1, 1}}, {1, 2}, {}, {}, {}},
         // No objective in the knowledge base: its condition links were
         // erased by the first refresh, while condition 0 stays listed.
         {4, {kBase, kNoGoal, kNoLinks}, {}, {}, {}, {0}, {}},
         // Reached, but the knowledge base gives it no condition.
         {5, {kBase, kNoLinks}, {{0, 0}}, {}, {}, {}, {}},
         {9, {kBase, kNoGoal, kNoLinks}, {}, {}, {}, {}, {}},
     }},
    {"goal_deleted",
     [](ScreeningForm &form) {
         // Goal 2 is the only goal of objectives 2 and 3, so strategies 2 and 6 lose their reach.
         // Their only conditions, 3 and 5, which no other strategy holds, leave the list.
         selectIndices(form, FormList::Goals, {2});
         form.OnDeleteGoals();
     },
     {
         {2, {kNoGoal, kNoLinks}, {}, {}, {3}, {}, {{2, {2}, {}}}},
         {6, {kNoGoal, kNoLinks}, {}, {}, {5}, {}, {{3, {2}, {}}}},
         {1, {}, {{0, 1}, {1, 1}}, {1, 2}, {}, {}, {}},
     }},
    {"objective_deleted_under_a_listed_goal",
     [](ScreeningForm &form) {
         // Goal 2 stays listed through objective 2, so strategy 6 names it among the listed goals
         // while strategy 2 is still suggested through it.
         selectIndices(form, FormList::Objectives, {3});
         form.OnDeleteObjectives();
     },
     {
         {6, {kNoGoal, kNoLinks}, {}, {}, {5}, {}, {{3, {}, {2}}}},
         {2, {}, {{2, 2}}, {3}, {}, {}, {}},
     }},
    {"conditions_deleted",
     [](ScreeningForm &form) {
         // Condition 4 was strategy 3's only condition. The strategy is still reached through goal
         // 0 and objective 0, but it gets NoConditionLinks alone, since the base still holds the
         // link.
         selectIndices(form, FormList::Conditions, {4});
         form.OnDeleteConditions();
     },
     {
         {3, {kNoLinks}, {{0, 0}}, {}, {4}, {}, {}},
         {0, {}, {{0, 0}}, {0, 1}, {}, {}, {}},
     }},
    // Objective 1 goes and comes back: strategy 1 is reached again, but its
    // condition links were erased while it was out. Condition 1 is still
    // listed through strategy 0; condition 2 had only strategy 1.
    {"links_erased_earlier_while_conditions_still_listed",
     [](ScreeningForm &form) {
         // After the reset, objective 1 is back under goal 0 only, so strategy 1 keeps the single
         // path (0, 1).
         selectIndices(form, FormList::Objectives, {1});
         form.OnDeleteObjectives();
         form.OnResetObjectives();
     },
     {
         // Goal 1 had no other objective: it stays deleted after the reset.
         {1, {kNoLinks}, {{0, 1}}, {}, {2}, {1}, {}},
         {0, {}, {{0, 0}}, {0, 1}, {}, {}, {}},
     }},
    // Strategies 0 and 3 both hang on objective 0, strategy 0 first: the
    // list shows one item for the two when their names are alike.
    {"name_equal_but_for_letter_case",
     renamed(3, "STRATEGIES 000\n"),
     {
         {0, {}, {{0, 0}}, {0, 1}, {}, {}, {}},
         {3, {kNameTaken}, {{0, 0}}, {4}, {}, {}, {}},
     }},
    // The same name: the item stands for the first strategy of that name,
    // here the one reached through it.
    {"names_equal",
     renamed(3, "Strategies 000\n"),
     {
         {0, {}, {{0, 0}}, {0, 1}, {}, {}, {}},
         {3, {kNameTaken}, {{0, 0}}, {4}, {}, {}, {}},
     }},
    // A name without its line end finds every item it begins.
    {"name_a_prefix_of_another",
     renamed(3, "strategies 00"),
     {
         {3, {kNameTaken}, {{0, 0}}, {4}, {}, {}, {}},
         {1, {}, {{0, 1}, {1, 1}}, {1, 2}, {}, {}, {}},
     }},
    // Strategy 4 is reached by no goal, but the item that strategy 6 brings
    // in bears its name exactly and stands for it, the first of that name.
    {"an_unreached_strategy_named_like_a_reached_one",
     renamed(6, "Strategies 004\n"),
     {
         {4, {}, {}, {0}, {}, {}, {}},
         {6, {kNameTaken}, {{2, 3}}, {5}, {}, {}, {}},
     }},
    {"reset_conditions_restores_erased_links",
     [](ScreeningForm &form) {
         // The same steps as the earlier erasing case, then a conditions reset: strategy 1 is
         // suggested again with both its conditions.
         selectIndices(form, FormList::Objectives, {1});
         form.OnDeleteObjectives();
         form.OnResetObjectives();
         form.OnResetConditions();
     },
     {
         {1, {}, {{0, 1}}, {1, 2}, {}, {}, {}},
     }},
};

// Empty fixture; each test takes one row of kReasonCases as its parameter.
class ExplanationReasons : public ::testing::TestWithParam<ReasonCase>
{
};

TEST_P(ExplanationReasons, NamesEachReasonAndWhatItRestsOn)
{
    const ReasonCase &c = GetParam();
    // The load and the first refresh give the start-up screening that every case's steps begin
    // from.
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    reasonsKnowledgeBase().loadInto(form.model());
    form.RefreshLists(RefreshArguments::everyList());
    c.steps(form);
    // Any notice from the desktop is printed and stops the case before the explanation is checked.
    ASSERT_TRUE(desktop.notices.isEmpty()) << desktop.notices.join(QLatin1Char('\n')).toStdString();

    const SuggestionExplanation explanation(form.model());
    for (const Expected &x : c.expected) {
        SCOPED_TRACE("strategy " + std::to_string(x.strategy));
        const SuggestionExplanation::Strategy &e = explanation.strategies()[static_cast<size_t>(x.strategy)];
        EXPECT_EQ(e.suggested, x.reasons.empty());
        EXPECT_EQ(e.reasons, x.reasons);
        EXPECT_EQ(e.paths, x.paths);
        EXPECT_EQ(e.conditions, x.conditions);
        EXPECT_EQ(e.conditionsGone, x.gone);
        EXPECT_EQ(e.conditionsErased, x.erased);
        // Unreached objectives are turned into tuples so they compare with the table's (objective,
        // deleted goals, listed goals) form.
        std::vector<std::tuple<int, Indices, Indices>> unreached;
        for (const SuggestionExplanation::UnreachedObjective &o : e.unreachedObjectives)
            unreached.emplace_back(o.objective, o.deletedGoals, o.listedGoals);
        EXPECT_EQ(unreached, x.unreached);
    }
    // The general checks then cover every strategy, including those the case does not list.
    expectAgreesWithForm(form);
}

// Strategy 6 takes strategy 4's exact name, so one item stands for both, and the text must tell
// them apart by what it says about each.
TEST(ExplanationNames, TextNamesTheStrategyThatSharesTheItem)
{
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    reasonsKnowledgeBase().loadInto(form.model());
    // No refresh comes before the rename, because renamed rebuilds every list itself.
    renamed(6, "Strategies 004\n")(form);
    // No project is given, only the knowledge base path.
    QByteArray text = SuggestionExplanation(form.model()).text({QStringLiteral("/kb"), std::nullopt});
    // The text ends its lines with CR LF; turning them into LF lets the expected blocks use plain
    // line ends.
    text.replace("\r\n", "\n");
    // The first block is strategy 6, not suggested, naming strategy 4 as the one its item stands
    // for; the second is strategy 4, suggested although unreached.
    EXPECT_TRUE(text.contains("Strategy: Strategies 004\n"
                              "  Not suggested, because:\n"
                              "  - The strategies list already shows an item whose name begins with its name, letter "
                              "case ignored, and that item stands for this strategy:\n"
                              "     Strategy: Strategies 004\n"
                              "\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Strategy: Strategies 004\n"
                              "  Suggested, although no remaining goal reaches it: the strategies list shows an item "
                              "of its name, which this strategy brought in:\n"
                              "     Strategy: Strategies 004\n"
                              "  Organizational conditions that still favour it:\n"
                              "     Org. Condition: OrgConditions 000\n"))
        << text.toStdString();
    const QJsonArray strategies = QJsonDocument::fromJson(SuggestionExplanation(form.model()).json())
                                      .object()
                                      .value(QStringLiteral("strategies"))
                                      .toArray();
    // In the JSON, strategy 6 carries the single reason nameTaken.
    EXPECT_EQ(strategies.at(6).toObject().value(QStringLiteral("reasons")).toArray(),
              QJsonArray{QStringLiteral("nameTaken")});
}

// Test names come from each case's name, which is why those names use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, ExplanationReasons, ::testing::ValuesIn(kReasonCases),
                         [](const ::testing::TestParamInfo<ReasonCase> &info) { return std::string(info.param.name); });

// --- random screenings -------------------------------------------------------

// A project file of random cells: mostly 0 and 1, now and then another
// byte, which counts as a link.
QByteArray randomProject(std::mt19937 &random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // One density is drawn per project, and each cell is set with that chance. Of the set cells,
    // 90 percent become 1 and the rest a random byte, which may itself be 0 or 1. With density
    // 0.5, a draw of 0.3 gives 1, a draw of 0.47 gives a random byte, and a draw of 0.6 leaves 0.
    const double density = unit(random);
    QByteArray cells(kMatrixSetBytes, '\0');
    for (char &cell : cells) {
        const double draw = unit(random);
        if (draw < density)
            cell = static_cast<char>(draw < density * 0.9 ? 1 : byte(random));
    }
    return cells;
}

// One random step of a person screening: deletions of random selections,
// resets, restarts, projects, selection changes.
void randomStep(ScreeningForm &form, ProjectCommands &commands, const QString &projectPath, std::mt19937 &random)
{
    // selectSome picks each item with a chance of one in four and may pick none; the deletion then
    // runs on whatever is selected.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto selectSome = [&](FormList l) {
        ListBox &box = form.list(l);
        for (int i = 0; i < box.GetCount(); ++i) {
            if (unit(random) < 0.25)
                box.SetSel(i, true);
        }
    };
    // clickSome clicks one item chosen evenly, and does nothing on an empty list.
    const auto clickSome = [&](FormList l) {
        const int count = form.list(l).GetCount();
        if (count > 0)
            form.UserClick(l, std::uniform_int_distribution<int>(0, count - 1)(random));
    };
    // There are twelve outcomes: deleting objectives and deleting conditions each take two,
    // clicking measures takes the default, and every other step takes one.
    switch (std::uniform_int_distribution<int>(0, 11)(random)) {
    case 0:
        selectSome(FormList::Goals);
        form.OnDeleteGoals();
        break;
    case 1:
    case 2:
        selectSome(FormList::Objectives);
        form.OnDeleteObjectives();
        break;
    case 3:
        selectSome(FormList::Measures);
        form.OnDeleteMeasures();
        break;
    case 4:
    case 5:
        selectSome(FormList::Conditions);
        form.OnDeleteConditions();
        break;
    case 6:
        form.OnResetObjectives();
        break;
    case 7:
        form.OnResetMeasures();
        break;
    case 8:
        form.OnResetConditions();
        break;
    case 9:
        // Half of the project steps restart; the other half write a fresh random project file and
        // open it.
        if (unit(random) < 0.5) {
            commands.RestartProject();
        } else {
            writeFile(projectPath, randomProject(random));
            // ASSERT_TRUE only leaves randomStep; the caller's HasFailure check then ends the
            // test.
            ASSERT_TRUE(commands.OpenProjectFile(projectPath));
        }
        break;
    case 10:
        clickSome(FormList::Strategies);
        break;
    default:
        clickSome(FormList::Measures);
        break;
    }
}

// Strategy names the lists cannot tell apart, in both orders of index.
void namesEqual(ScreeningModel &model)
{
    // Strategy 7 copies strategy 2's name, so the higher index carries the copy; strategy 1 copies
    // strategy 8's name, so the lower index does.
    model.setName(Catalogue::Strategies, 7, model.name(Catalogue::Strategies, 2));
    model.setName(Catalogue::Strategies, 1, model.name(Catalogue::Strategies, 8));
}

void namesEqualButForLetterCase(ScreeningModel &model)
{
    // Upper- and lower-case copies of the same two names, which the lists match with letter case
    // ignored.
    model.setName(Catalogue::Strategies, 7, model.name(Catalogue::Strategies, 2).toUpper());
    model.setName(Catalogue::Strategies, 1, model.name(Catalogue::Strategies, 8).toLower());
}

// A name without its line end begins a longer one, letter case ignored.
void nameAPrefixOfAnother(ScreeningModel &model)
{
    // Strategy 2's name loses its line end and so begins strategy 7's longer name; strategies 5
    // and 0 do the same, with the longer name at the lower index.
    model.setName(Catalogue::Strategies, 2, QStringLiteral("Strategies 002"));
    model.setName(Catalogue::Strategies, 7, QStringLiteral("STRATEGIES 002, revised\n"));
    model.setName(Catalogue::Strategies, 5, QStringLiteral("Strategies 005"));
    model.setName(Catalogue::Strategies, 0, QStringLiteral("strategies 005 (first)\n"));
}

struct Screenings {
    const char *name;
    // Seeds the one generator shared by every run of the instance.
    unsigned seed;
    // Number of fresh forms, each screened for kSteps random steps.
    int runs;
    bool bundled;                               // otherwise a new random knowledge base for every run
    void (*names)(ScreeningModel &) = nullptr;  // renames a generated knowledge base's items
};

std::ostream &operator<<(std::ostream &os, const Screenings &s)
{
    return os << s.name;
}

class RandomScreenings : public ::testing::TestWithParam<Screenings>
{
};

TEST_P(RandomScreenings, SuggestedExactlyWhatTheFormListsForEveryTrueReason)
{
    const Screenings &p = GetParam();
    // Steps per run; each run starts from a new form and knowledge base.
    constexpr int kSteps = 30;
    // The temporary directory holds the random project files written by the steps and is removed
    // with the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("random.dtt"));
    // One generator serves all runs, so the seed alone reproduces the whole sequence that the
    // trace names.
    std::mt19937 random(p.seed);
    Seen seen;
    for (int run = 0; run < p.runs; ++run) {
        ScriptedDesktop desktop;
        ScreeningForm form(desktop);
        if (p.bundled) {
            // Bundled runs load the data directory of the source tree and must log nothing.
            form.OnInitialUpdate(QStringLiteral(QUENDREL_SOURCE_DIR "/data"));
            ASSERT_TRUE(desktop.log.isEmpty()) << desktop.log.join(QLatin1Char('\n')).toStdString();
        } else {
            KnowledgeBaseFixture::randomLinks(random, 0.02, 0.3).loadInto(form.model());
            // Renaming comes before the first refresh, so the lists start from the new names.
            if (p.names)
                p.names(form.model());
            form.RefreshLists(RefreshArguments::everyList());
        }
        ProjectCommands commands(form, desktop);
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE("seed " + std::to_string(p.seed) + ", run " + std::to_string(run) + ", step " +
                         std::to_string(step));
            randomStep(form, commands, project, random);
            // Each step is checked at once, and its findings are added to seen.
            expectAgreesWithForm(form, &seen);
            // The first failure ends the test, as every later step would start from the state that
            // failed.
            if (HasFailure())
                return;
        }
    }
    // Across all runs, some strategy must have been suggested and each reason given at least once,
    // so the checks above met every kind of strategy.
    EXPECT_GT(seen.suggested, 0);
    // The bundled knowledge base links every strategy to objectives and conditions.
    if (!p.bundled) {
        EXPECT_GT(seen.reasons[Reason::NotInKnowledgeBase], 0);
    }
    EXPECT_GT(seen.reasons[Reason::NoGoalReachesObjectives], 0);
    EXPECT_GT(seen.reasons[Reason::NoConditionLinks], 0);
    EXPECT_GT(seen.erasedWhileListed, 0);
    // NameTaken is only expected where names were made to collide.
    if (p.names) {
        EXPECT_GT(seen.reasons[Reason::NameTaken], 0);
    }
}

// Each suite has its own fixed seed and run count.
INSTANTIATE_TEST_SUITE_P(
    Screenings, RandomScreenings,
    ::testing::Values(Screenings{"bundled", 14, 40, true}, Screenings{"generated", 1414, 80, false},
                      Screenings{"names_equal", 2121, 40, false, namesEqual},
                      Screenings{"names_equal_but_for_letter_case", 2222, 40, false, namesEqualButForLetterCase},
                      Screenings{"name_a_prefix_of_another", 2323, 40, false, nameAPrefixOfAnother}),
    [](const ::testing::TestParamInfo<Screenings> &info) { return std::string(info.param.name); });

// --- the text and the JSON ----------------------------------------------------

// The fixture after a screening that leaves a strategy of every kind:
// objective 1 goes and comes back (strategy 1 keeps no condition link),
// objective 3 is deleted under goal 2, which stays listed (strategy 6), and
// goal 3 is deleted (strategy 7). Strategy 1's name has a Latin-1 letter.
class ExplanationOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KnowledgeBaseFixture kb = reasonsKnowledgeBase();
        // Strategy 1's name gets U+00DF, a letter Latin-1 can hold but ASCII cannot, which the
        // text and JSON tests expect encoded differently.
        kb.name(Catalogue::Strategies, 1) = QStringLiteral("Stra") + QChar(0xDF) + QStringLiteral("en contract");
        kb.loadInto(form.model());
        form.RefreshLists(RefreshArguments::everyList());
        // Objective 1 goes and comes back, which erases strategy 1's condition links.
        selectIndices(form, FormList::Objectives, {1});
        form.OnDeleteObjectives();
        form.OnResetObjectives();
        // Objective 3 is deleted while goal 2 keeps objective 2 and stays listed.
        selectIndices(form, FormList::Objectives, {3});
        form.OnDeleteObjectives();
        // Goal 3 had only objective 4, so strategy 7 loses its reach.
        selectIndices(form, FormList::Goals, {3});
        form.OnDeleteGoals();
        ASSERT_TRUE(desktop.notices.isEmpty());
    }

    // desktop is declared before form, so it is built first and form can be constructed with it.
    ScriptedDesktop desktop;
    ScreeningForm form{desktop};
};

TEST_F(ExplanationOutput, TextSaysWhyForEveryStrategyInCatalogueOrder)
{
    // %1 stands where strategy 1's name holds U+00DF and is filled in below; the literal uses LF
    // line ends.
    const char *expected = R"(Explanation of the Suggested Strategies
===============================================================================
Knowledge base: /kb/data
Project: /work/screening.dtt

3 of the 10 strategies are suggested.

Strategy: Strategies 000
  Suggested. Remaining goals reach it through these objectives:
     Objective: Objectives 000
           from Goal: Goals 000
  Organizational conditions that still favour it:
     Org. Condition: OrgConditions 000
     Org. Condition: OrgConditions 001
  Its contract terms:
     Contract Term: ContractTerms 000
     Contract Term: ContractTerms 001

Strategy: Stra%1en contract
  Not suggested, because:
  - None of its links to organizational conditions is left.
    Gone from the conditions list (deleted, or no longer reached):
     Org. Condition: OrgConditions 002
    Still listed, but no longer linked to it: its links were erased when it dropped out of the strategies list earlier:
     Org. Condition: OrgConditions 001
    Its condition links come back only with Reset under the organizational conditions list, RESTART, New Project or Open Project.

Strategy: Strategies 002
  Suggested. Remaining goals reach it through these objectives:
     Objective: Objectives 002
           from Goal: Goals 002
  Organizational conditions that still favour it:
     Org. Condition: OrgConditions 003
  No contract term is linked to it.

Strategy: Strategies 003
  Suggested. Remaining goals reach it through these objectives:
     Objective: Objectives 000
           from Goal: Goals 000
  Organizational conditions that still favour it:
     Org. Condition: OrgConditions 004
  No contract term is linked to it.

Strategy: Strategies 004
  Not suggested, because:
  - The knowledge base itself links it to no objective.
  - It is linked to no objective, so no goal reaches it.
  - None of its links to organizational conditions is left.
    Still listed, but no longer linked to it: its links were erased when it dropped out of the strategies list earlier:
     Org. Condition: OrgConditions 000
    Its condition links come back only with Reset under the organizational conditions list, RESTART, New Project or Open Project.

Strategy: Strategies 005
  Not suggested, because:
  - The knowledge base itself links it to no organizational condition.
  - It has no link to an organizational condition.

Strategy: Strategies 006
  Not suggested, because:
  - No remaining goal links any of its objectives:
     Objective: Objectives 003
           linked in the knowledge base by Goal, still listed, but the objective was deleted: Goals 002
  - None of its links to organizational conditions is left.
    Gone from the conditions list (deleted, or no longer reached):
     Org. Condition: OrgConditions 005
    Its condition links come back only with Reset under the organizational conditions list, RESTART, New Project or Open Project.

Strategy: Strategies 007
  Not suggested, because:
  - No remaining goal links any of its objectives:
     Objective: Objectives 004
           linked in the knowledge base by Goal, now deleted: Goals 003
  - None of its links to organizational conditions is left.
    Gone from the conditions list (deleted, or no longer reached):
     Org. Condition: OrgConditions 006
    Its condition links come back only with Reset under the organizational conditions list, RESTART, New Project or Open Project.

Strategy: Strategies 008
  Not suggested, because:
  - The knowledge base itself links it to no objective and to no organizational condition.
  - It is linked to no objective, so no goal reaches it.
  - It has no link to an organizational condition.

Strategy: Strategies 009
  Not suggested, because:
  - The knowledge base itself links it to no objective and to no organizational condition.
  - It is linked to no objective, so no goal reaches it.
  - It has no link to an organizational condition.
)";
    // The text is compared as Latin-1 bytes, so the letter becomes a single byte.
    QByteArray bytes = QString::fromLatin1(expected).arg(QChar(0xDF)).toLatin1();
    // The explanation writes CR LF line ends.
    bytes.replace("\n", "\r\n");
    // The header names both as the system writes an absolute path ("C:\kb\data" on Windows).
    const QByteArray kb = QDir::toNativeSeparators(QDir(QStringLiteral("/kb/data")).absolutePath()).toLatin1();
    const QByteArray project =
        QDir::toNativeSeparators(QFileInfo(QStringLiteral("/work/screening.dtt")).absoluteFilePath()).toLatin1();
    bytes.replace("Knowledge base: /kb/data", "Knowledge base: " + kb);
    bytes.replace("Project: /work/screening.dtt", "Project: " + project);
    // The source gives the paths as entered; the explanation makes them absolute and native, as
    // the replaced header lines expect.
    const SuggestionExplanation::Source source{QStringLiteral("/kb/data"), QStringLiteral("/work/screening.dtt")};
    EXPECT_EQ(SuggestionExplanation(form.model()).text(source), bytes);

    // Without a project the header names the knowledge base alone.
    const QByteArray noProject = SuggestionExplanation(form.model()).text({QStringLiteral("/kb/data"), std::nullopt});
    EXPECT_TRUE(
        noProject.startsWith("Explanation of the Suggested Strategies\r\n"
                             "===============================================================================\r\n"
                             "Knowledge base: " +
                             kb + "\r\n\r\n"))
        << noProject.left(200).toStdString();
}

TEST_F(ExplanationOutput, JsonHoldsEveryStrategyForScripts)
{
    const QByteArray bytes = SuggestionExplanation(form.model()).json();
    // The JSON is UTF-8, so the same letter appears as the two bytes C3 9F.
    EXPECT_TRUE(bytes.contains("Stra\xc3\x9f"
                               "en contract"))
        << "UTF-8";
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isObject());
    // The top level holds one key and nothing else.
    EXPECT_EQ(document.object().keys(), QStringList{QStringLiteral("strategies")});
    const QJsonArray strategies = document.object().value(QStringLiteral("strategies")).toArray();
    ASSERT_EQ(strategies.size(), kStrategyCount);

    // QJsonObject keeps its keys sorted, so this alphabetical list must match every strategy's
    // keys exactly; no gone, erased or unreached fields are written.
    const QStringList keys{"conditions", "contractTerms", "index", "name", "paths", "reasons", "suggested"};
    for (int i = 0; i < kStrategyCount; ++i) {
        const QJsonObject s = strategies[i].toObject();
        EXPECT_EQ(s.keys(), keys);
        EXPECT_EQ(s.value(QStringLiteral("index")).toInt(-1), i);
        // Names carry no line end in the JSON, even where a catalogue name ends with one.
        EXPECT_FALSE(s.value(QStringLiteral("name")).toString().contains(QLatin1Char('\n')));
        EXPECT_EQ(s.value(QStringLiteral("suggested")).toBool(),
                  s.value(QStringLiteral("reasons")).toArray().isEmpty());
    }

    // One strategy is serialized compactly; the sorted keys make the resulting string fixed.
    const auto compact = [&](int i) {
        return QString::fromUtf8(QJsonDocument(strategies[i].toObject()).toJson(QJsonDocument::Compact));
    };
    // Strategy 1 is not suggested, yet it keeps its contract term 2 and its path through goal 0;
    // only its condition links are gone.
    EXPECT_EQ(compact(1), QStringLiteral("{\"conditions\":[],\"contractTerms\":[2],\"index\":1,\"name\":\"Stra") +
                              QChar(0xDF) +
                              QStringLiteral("en contract\",\"paths\":[{\"goal\":0,\"objective\":1}],"
                                             "\"reasons\":[\"noConditionLinks\"],\"suggested\":false}"));
    EXPECT_EQ(compact(0), QStringLiteral("{\"conditions\":[0,1],\"contractTerms\":[0,1],\"index\":0,\"name\":"
                                         "\"Strategies 000\",\"paths\":[{\"goal\":0,\"objective\":0}],\"reasons\":[],"
                                         "\"suggested\":true}"));
    // Strategy 8 gives all three reasons in the order the explanation checks them.
    EXPECT_EQ(compact(8), QStringLiteral("{\"conditions\":[],\"contractTerms\":[],\"index\":8,\"name\":"
                                         "\"Strategies 008\",\"paths\":[],\"reasons\":[\"notInKnowledgeBase\","
                                         "\"noGoalReachesObjectives\",\"noConditionLinks\"],\"suggested\":false}"));
}

}  // namespace

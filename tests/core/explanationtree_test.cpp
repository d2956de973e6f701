// The explanation of one strategy as a tree of lines and as the chain a
// picture draws: a small knowledge base with a strategy of each kind, and
// random screenings in which the chain's crossed-out boxes and broken links
// must agree with what the form lists and the working matrices hold.

#include "knowledgebasefixture.h"
#include "qstringprinter.h"
#include "reports/explanationchain.h"
#include "reports/explanationnode.h"
#include "reports/suggestionexplanation.h"
#include "screening/screeningform.h"
#include "scripteddesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace {

using Column = ExplanationChain::Column;

// Goals 0 and 1 link objective 0, goal 2 objectives 1 and 3, goal 3
// objective 2.
//   strategy 0 on objectives 0 and 1, conditions 0 and 1, terms 0 and 1;
//   strategy 1 on objective 2, condition 2, term 2;
//   strategy 2 on objective 1, conditions 1 and 3;
//   strategy 5 on objective 0, condition 4;
//   the others linked to nothing.
KnowledgeBaseFixture chainKnowledgeBase()
{
    // The pairs below are exactly those the comment above lists. Every expected tree and chain
    // string in kTreeCases follows from them, and so does the single line
    // NodesCompareByEverythingTheyHold expects to lose. Changing a pair means rewriting those
    // strings.
    KnowledgeBaseFixture kb;
    // Only the first element names its type. The later bare braces take std::pair<int, int> from
    // it, and the structured binding splits each pair into its two indices.
    for (auto [g, o] : {std::pair{0, 0}, {1, 0}, {2, 1}, {2, 3}, {3, 2}})
        kb.link(Matrix::GoalObjective, g, o);
    // Strategy 5 shares objective 0 with strategy 0, so goals 0 and 1 reach it too. That is why
    // its chain in name_the_list_cannot_tell_apart draws G:0,1 and O:0.
    for (auto [s, o] : {std::pair{0, 0}, {0, 1}, {1, 2}, {2, 1}, {5, 0}})
        kb.link(Matrix::StrategyObjective, s, o);
    // Strategy 2 shares condition 1 with strategy 0 and has condition 3 to itself. This gives its
    // trees both a gone condition (3) and a still-listed but unlinked one (1).
    for (auto [s, c] : {std::pair{0, 0}, {0, 1}, {1, 2}, {2, 1}, {2, 3}, {5, 4}})
        kb.link(Matrix::StrategyCondition, s, c);
    // Only strategies 0 and 1 get contract terms, so the chains of strategies 2, 5 and 8 show an
    // empty "T:" column.
    for (auto [s, t] : {std::pair{0, 0}, {0, 1}, {1, 2}})
        kb.link(Matrix::StrategyContractTerm, s, t);
    return kb;
}

void select(ScreeningForm &form, FormList l, int index)
{
    // The row is looked up by the item's current name in the model, so a renamed item is found
    // under its new name. SetSel adds the row to the selection, and the OnDelete handler called
    // next acts on it.
    ListBox &box = form.list(l);
    const int position = box.FindString(0, form.model().name(ScreeningForm::catalogueOf(l), index));
    // A failing ASSERT inside this void helper only returns from the helper. The calling case
    // still runs on, with nothing selected.
    ASSERT_NE(position, ListBox::LB_ERR) << "item " << index << " is not listed";
    box.SetSel(position, true);
}

// The tree as a person reads it, one line a node, indented by depth, with the
// standing of the item it names.
void outline(const ExplanationNode &node, const ScreeningModel &model, int depth, QString &text)
{
    // Two spaces per level of depth. node.text reads names from the model, so a renamed item shows
    // its new name, as "STRATEGIES 000" does in name_the_list_cannot_tell_apart.
    text += QString(2 * depth, QLatin1Char(' ')) + node.text(model);
    // Only the Gone and Unlinked standings print a marker. Any other standing leaves the line
    // bare.
    if (node.standing == ExplanationNode::Standing::Gone)
        text += QStringLiteral(" [gone]");
    if (node.standing == ExplanationNode::Standing::Unlinked)
        text += QStringLiteral(" [unlinked]");
    // Every line ends with a line feed, the last included, which is why each expected tree string
    // ends in "\n".
    text += QLatin1Char('\n');
    for (const ExplanationNode &child : node.children)
        outline(child, model, depth + 1, text);
}

// "G:0,1 O:0x ..." for the boxes by catalogue index, "x" for a gone one;
// then the links by the indices of their ends, "x" for a broken one.
QString describe(const ExplanationChain &chain)
{
    // The letter at position c names column c, so the order G, O, S, C, T must match
    // ExplanationChain's column order. Only the first kColumnCount letters are read, never the
    // terminating zero.
    const char letters[] = "GOSCT";
    QString text;
    // Each column prints its letter, then its box indices joined by commas, then a space. An empty
    // column still shows, as in strategy 8's "G: O: S:8x C: T: ".
    for (int c = 0; c < ExplanationChain::kColumnCount; ++c) {
        text += QLatin1Char(letters[c]) + QStringLiteral(":");
        QStringList boxes;
        for (const ExplanationChain::Box &box : chain.columns[static_cast<std::size_t>(c)])
            boxes << QString::number(box.index) + (box.gone ? QStringLiteral("x") : QString());
        text += boxes.join(QLatin1Char(',')) + QLatin1Char(' ');
    }
    // A link end prints the catalogue index of the box it points at, not the box's position in its
    // column. For example, fromBox 0 in the Objectives column, holding objective 2, prints "O2".
    const auto end = [&](Column column, int box) {
        return QLatin1Char(letters[static_cast<int>(column)]) +
               QString::number(chain.boxes(column)[static_cast<std::size_t>(box)].index);
    };
    QStringList links;
    // Links keep the chain's order. A broken link carries its "x" after the far end, as in
    // "O2>S1x".
    for (const ExplanationChain::Link &l : chain.links)
        links << end(l.from, l.fromBox) + QLatin1Char('>') + end(l.to, l.toBox) +
                     (l.broken ? QStringLiteral("x") : QString());
    // With no links the text ends in "| " with nothing after it, as the chain of
    // nothing_in_the_knowledge_base shows.
    return text + QStringLiteral("| ") + links.join(QLatin1Char(' '));
}

// steps runs on the form after every list is filled. strategy is a position in
// SuggestionExplanation::strategies(). tree and chain hold the exact text that outline() and
// describe() must produce.
struct TreeCase {
    const char *name;
    std::function<void(ScreeningForm &)> steps;
    int strategy;
    const char *tree;
    const char *chain;
};

// This lets googletest print a case by its name instead of the struct's raw bytes.
std::ostream &operator<<(std::ostream &os, const TreeCase &c)
{
    return os << c.name;
}

// Every case starts from chainKnowledgeBase() with all lists refreshed, so each steps function
// holds only what the user does afterwards.
const TreeCase kTreeCases[] = {
    {"suggested_through_two_objectives", [](ScreeningForm &) {}, 0,
     "Strategy: Strategies 000\n"
     "  Suggested. Remaining goals reach it through these objectives:\n"
     "    Objective: Objectives 000\n"
     "      from Goal: Goals 000\n"
     "      from Goal: Goals 001\n"
     "    Objective: Objectives 001\n"
     "      from Goal: Goals 002\n"
     "  Organizational conditions that still favour it:\n"
     "    Org. Condition: OrgConditions 000\n"
     "    Org. Condition: OrgConditions 001\n"
     "  Its contract terms:\n"
     "    Contract Term: ContractTerms 000\n"
     "    Contract Term: ContractTerms 001\n",
     "G:0,1,2 O:0,1 S:0 C:0,1 T:0,1 | O0>S0 G0>O0 G1>O0 O1>S0 G2>O1 S0>C0 S0>C1 S0>T0 S0>T1"},
    {"its_only_goal_deleted",
     [](ScreeningForm &form) {
         // Goal 3 is the only goal linking objective 2, which is strategy 1's only objective.
         // After this deletion nothing reaches strategy 1, and every box but its contract term is
         // crossed out.
         select(form, FormList::Goals, 3);
         form.OnDeleteGoals();
     },
     1,
     "Strategy: Strategies 001 [gone]\n"
     "  Not suggested, because:\n"
     "    No remaining goal links any of its objectives:\n"
     "      Objective: Objectives 002 [gone]\n"
     "        linked in the knowledge base by Goal, now deleted: Goals 003 [gone]\n"
     "    None of its links to organizational conditions is left.\n"
     "      Gone from the conditions list (deleted, or no longer reached):\n"
     "        Org. Condition: OrgConditions 002 [gone]\n"
     "      Its condition links come back only with Reset under the organizational conditions list, RESTART, New "
     "Project or Open Project.\n",
     "G:3x O:2x S:1x C:2x T:2 | O2>S1x G3>O2x S1>C2x S1>T2x"},
    // Goal 2 stays listed through objective 3 while objective 1 is out.
    {"its_objective_deleted_under_a_listed_goal",
     [](ScreeningForm &form) {
         // Objective 1 is strategy 2's only objective. Deleting it drops strategy 2 while goal 2
         // stays listed.
         select(form, FormList::Objectives, 1);
         form.OnDeleteObjectives();
     },
     2,
     "Strategy: Strategies 002 [gone]\n"
     "  Not suggested, because:\n"
     "    No remaining goal links any of its objectives:\n"
     "      Objective: Objectives 001 [gone]\n"
     "        linked in the knowledge base by Goal, still listed, but the objective was deleted: Goals 002 "
     "[unlinked]\n"
     "    None of its links to organizational conditions is left.\n"
     "      Gone from the conditions list (deleted, or no longer reached):\n"
     "        Org. Condition: OrgConditions 003 [gone]\n"
     "      Still listed, but no longer linked to it: its links were erased when it dropped out of the strategies "
     "list earlier:\n"
     "        Org. Condition: OrgConditions 001 [unlinked]\n"
     "      Its condition links come back only with Reset under the organizational conditions list, RESTART, New "
     "Project or Open Project.\n",
     "G:2 O:1x S:2x C:3x,1 T: | O1>S2x G2>O1x S2>C3x S2>C1x"},
    // Objective 1 comes back: goal 2 reaches strategy 2 again, but its
    // condition links stay erased.
    {"reached_again_with_its_condition_links_erased",
     [](ScreeningForm &form) {
         // Compared with the previous case, only the objective box and the G2>O1 link lose their
         // crossing-out. S2 and its condition links stay broken.
         select(form, FormList::Objectives, 1);
         form.OnDeleteObjectives();
         form.OnResetObjectives();
     },
     2,
     "Strategy: Strategies 002 [gone]\n"
     "  Not suggested, because:\n"
     "    None of its links to organizational conditions is left.\n"
     "      Gone from the conditions list (deleted, or no longer reached):\n"
     "        Org. Condition: OrgConditions 003 [gone]\n"
     "      Still listed, but no longer linked to it: its links were erased when it dropped out of the strategies "
     "list earlier:\n"
     "        Org. Condition: OrgConditions 001 [unlinked]\n"
     "      Its condition links come back only with Reset under the organizational conditions list, RESTART, New "
     "Project or Open Project.\n",
     "G:2 O:1 S:2x C:3x,1 T: | O1>S2x G2>O1 S2>C3x S2>C1x"},
    // Strategy 5 bears strategy 0's name: the one item stands for strategy 0.
    {"name_the_list_cannot_tell_apart",
     [](ScreeningForm &form) {
         // The new name, line feed included, equals strategy 0's name but for letter case. The
         // outline prints it on one line, without the line feed.
         form.model().setName(Catalogue::Strategies, 5, QStringLiteral("STRATEGIES 000\n"));
         // Refreshing every list after the rename makes the strategies list face both names. The
         // chain then crosses out S5 and breaks every link it has.
         form.RefreshLists(RefreshArguments::everyList());
     },
     5,
     "Strategy: STRATEGIES 000 [gone]\n"
     "  Not suggested, because:\n"
     "    The strategies list already shows an item whose name begins with its name, letter case ignored, and that "
     "item stands for this strategy:\n"
     "      Strategy: Strategies 000\n",
     "G:0,1 O:0 S:5x C:4 T: | O0>S5x G0>O0 G1>O0 S5>C4x"},
    {"nothing_in_the_knowledge_base", [](ScreeningForm &) {}, 8,
     "Strategy: Strategies 008 [gone]\n"
     "  Not suggested, because:\n"
     "    The knowledge base itself links it to no objective and to no organizational condition.\n"
     "    It is linked to no objective, so no goal reaches it.\n"
     "    It has no link to an organizational condition.\n",
     "G: O: S:8x C: T: | "},
};

// An empty fixture: each case builds its own desktop and form, so cases share no state.
class ExplanationTreeCases : public ::testing::TestWithParam<TreeCase>
{
};

TEST_P(ExplanationTreeCases, LinesAndChainSayWhatHolds)
{
    const TreeCase &c = GetParam();
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    chainKnowledgeBase().loadInto(form.model());
    form.RefreshLists(RefreshArguments::everyList());
    c.steps(form);
    // A notice means the form answered the setup or a step with a message. The case stops there
    // and prints every notice, since the expected strings assume each step went through.
    ASSERT_TRUE(desktop.notices.isEmpty()) << desktop.notices.join(QLatin1Char('\n')).toStdString();

    const SuggestionExplanation explanation(form.model());
    const SuggestionExplanation::Strategy &strategy = explanation.strategies()[static_cast<std::size_t>(c.strategy)];
    // The chain below is built from the strategy together with this tree, so a wrong tree can show
    // in both expectations.
    const ExplanationNode tree = ExplanationNode::of(strategy);
    QString text;
    outline(tree, form.model(), 0, text);
    EXPECT_EQ(text, QString::fromLatin1(c.tree));
    EXPECT_EQ(describe(ExplanationChain::of(strategy, tree)), QString::fromLatin1(c.chain));
}

// The case's name becomes the test's name, so case names must keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, ExplanationTreeCases, ::testing::ValuesIn(kTreeCases),
                         [](const ::testing::TestParamInfo<TreeCase> &info) { return std::string(info.param.name); });

TEST(ExplanationTree, NodesCompareByEverythingTheyHold)
{
    ScriptedDesktop desktop;
    ScreeningForm form(desktop);
    chainKnowledgeBase().loadInto(form.model());
    form.RefreshLists(RefreshArguments::everyList());
    const ExplanationNode before = ExplanationNode::of(SuggestionExplanation(form.model()).strategies()[0]);
    // Two explanations of one unchanged model must give equal trees. Equality therefore depends on
    // content, not on which object is compared.
    EXPECT_EQ(before, ExplanationNode::of(SuggestionExplanation(form.model()).strategies()[0]));
    // Goal 1 deleted: objective 0 keeps goal 0, so only one line goes.
    select(form, FormList::Goals, 1);
    form.OnDeleteGoals();
    const ExplanationNode after = ExplanationNode::of(SuggestionExplanation(form.model()).strategies()[0]);
    // The deleted goal's line vanishes from under objective 0, so the trees differ in their
    // children.
    EXPECT_NE(before, after);
    // This copy differs from the original only in one node's standing, the objective 0 line two
    // levels down. Comparing unequal shows that standing takes part in equality.
    ExplanationNode marked = before;
    marked.children[0].children[0].standing = ExplanationNode::Standing::Gone;
    EXPECT_NE(before, marked);
}

// --- random screenings --------------------------------------------------------

std::set<int> listed(const ScreeningForm &form, FormList l)
{
    // Each row's text is mapped back to its catalogue index through the model, so the set can be
    // compared with box indices. The rows' positions in the list play no part.
    std::set<int> indices;
    const ListBox &box = form.list(l);
    for (int i = 0; i < box.GetCount(); ++i)
        indices.insert(form.model().indexOf(ScreeningForm::catalogueOf(l), box.GetText(i)));
    return indices;
}

// Every box is crossed out exactly when the form does not list its item, and
// every link is broken exactly when it does not carry the strategy: an end not
// listed, or no link in the working matrices.
void expectChainAgreesWithForm(const ScreeningForm &form, int &brokenSeen, int &keptSeen)
{
    const ScreeningModel &model = form.model();
    const SuggestionExplanation explanation(model);
    // These sets are the form's lists as they stand after the step. Contract terms have no list on
    // the form.
    const std::set<int> goals = listed(form, FormList::Goals);
    const std::set<int> objectives = listed(form, FormList::Objectives);
    const std::set<int> conditions = listed(form, FormList::Conditions);
    const std::set<int> strategies = listed(form, FormList::Strategies);
    const MatrixSet &work = model.workingMatrices();
    for (const SuggestionExplanation::Strategy &s : explanation.strategies()) {
        SCOPED_TRACE("strategy " + std::to_string(s.index));
        const ExplanationChain chain = ExplanationChain::of(s, ExplanationNode::of(s));
        // There is one entry per chain column, in the chain's order. The contract-term entry is
        // null, so a contract-term box must never be gone.
        const std::set<int> *listedIn[] = {&goals, &objectives, &strategies, &conditions, nullptr};
        for (int c = 0; c < ExplanationChain::kColumnCount; ++c) {
            std::set<int> seen;
            for (const ExplanationChain::Box &box : chain.columns[static_cast<std::size_t>(c)]) {
                // An item drawn twice in one column fails, whatever its standing.
                EXPECT_TRUE(seen.insert(box.index).second) << "twice in column " << c;
                const std::set<int> *list = listedIn[c];
                // gone must equal "not listed". For the column with a null list the right side is
                // false.
                EXPECT_EQ(box.gone, list && list->count(box.index) == 0) << "column " << c << " item " << box.index;
            }
        }
        // Every contract term of the working matrix is drawn.
        std::vector<int> terms;
        for (const ExplanationChain::Box &box : chain.boxes(Column::ContractTerms))
            terms.push_back(box.index);
        // The T column must hold the strategy's contract terms in the same order, not just the
        // same items.
        EXPECT_EQ(terms, s.contractTerms);

        for (const ExplanationChain::Link &l : chain.links) {
            const int from = chain.boxes(l.from)[static_cast<std::size_t>(l.fromBox)].index;
            const int to = chain.boxes(l.to)[static_cast<std::size_t>(l.toBox)].index;
            // carries is worked out per column pair from the lists and the working matrices.
            // StrategyObjective and StrategyCondition are looked up strategy first, so the
            // objective check passes (to, from). A contract-term link depends only on the strategy
            // being suggested. Any other pair of columns fails.
            bool carries = false;
            if (l.from == Column::Goals && l.to == Column::Objectives)
                carries = goals.count(from) && objectives.count(to) && work[Matrix::GoalObjective].linked(from, to);
            else if (l.from == Column::Objectives && l.to == Column::Strategy)
                carries = objectives.count(from) && s.suggested && work[Matrix::StrategyObjective].linked(to, from);
            else if (l.from == Column::Strategy && l.to == Column::Conditions)
                carries = s.suggested && conditions.count(to) && work[Matrix::StrategyCondition].linked(from, to);
            else if (l.from == Column::Strategy && l.to == Column::ContractTerms)
                carries = s.suggested;
            else
                ADD_FAILURE() << "a link between columns " << int(l.from) << " and " << int(l.to);
            // When a link's standing is wrong, the whole chain is printed in describe()'s form.
            EXPECT_EQ(l.broken, !carries) << describe(chain).toStdString();
            (l.broken ? brokenSeen : keptSeen) += 1;
        }
        // A suggested strategy's chain holds each of its paths.
        if (s.suggested) {
            // The goal each path starts from must appear among the Goals boxes. The path's
            // objective is not checked here.
            for (const SuggestionExplanation::Path &path : s.paths) {
                const auto &boxes = chain.boxes(Column::Goals);
                EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](auto &b) { return b.index == path.goal; }));
            }
        }
    }
}

TEST(ExplanationChainRandom, CrossedOutAndBrokenExactlyWhereTheFormSaysSo)
{
    // A fixed seed gives the same 30 knowledge bases and the same 12 steps every time, so a
    // failure repeats and its trace names the run and step.
    std::mt19937 random(2727);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int broken = 0;
    int kept = 0;
    for (int run = 0; run < 30; ++run) {
        const KnowledgeBaseFixture kb = KnowledgeBaseFixture::randomLinks(random, 0.03, 0.25);
        ScriptedDesktop desktop;
        ScreeningForm form(desktop);
        kb.loadInto(form.model());
        form.RefreshLists(RefreshArguments::everyList());
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE("run " + std::to_string(run) + ", step " + std::to_string(step));
            // Each row is picked with probability 0.2 on its own, so a step may select none and
            // delete nothing.
            const auto selectSome = [&](FormList l) {
                ListBox &box = form.list(l);
                for (int i = 0; i < box.GetCount(); ++i) {
                    if (unit(random) < 0.2)
                        box.SetSel(i, true);
                }
            };
            // There are five equally likely steps: three deletions and two resets. The resets
            // bring items back, so the lists do not only shrink.
            switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0:
                selectSome(FormList::Goals);
                form.OnDeleteGoals();
                break;
            case 1:
                selectSome(FormList::Objectives);
                form.OnDeleteObjectives();
                break;
            case 2:
                selectSome(FormList::Conditions);
                form.OnDeleteConditions();
                break;
            case 3:
                form.OnResetObjectives();
                break;
            default:
                form.OnResetConditions();
                break;
            }
            expectChainAgreesWithForm(form, broken, kept);
            // This stops at the first failing step, so one wrong chain is not buried under
            // failures from the steps after it.
            if (::testing::Test::HasFailure())
                return;
        }
    }
    // Both kinds of link must have occurred across all runs, so both outcomes of the l.broken
    // check were exercised.
    EXPECT_GT(broken, 0);
    EXPECT_GT(kept, 0);
}

}  // namespace

// The list-box behaviour the screening form relies on, driven by short
// scripts of operations.

#include "screening/listbox.h"
#include "screening/listcollation.h"
#include "underwine.h"

#include <QCollator>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Sel = ListBox::Selection;
using Ord = ListBox::Order;

// Runs one operation written as "name" or "name:argument" and gives its
// result: the operation's return value, or 1/0 for whether a user action
// asks for a notification.
int run(ListBox &box, const QString &op)
{
    // The name is the text before the first colon and the argument everything after it, so
    // "range:1-9" gives "range" and "1-9". Operations without an argument, or with one that is not
    // a number, get n = 0 because QString::toInt gives 0 when it cannot parse.
    const QString name = op.section(QLatin1Char(':'), 0, 0);
    const QString arg = op.section(QLatin1Char(':'), 1);
    const int n = arg.toInt();
    // ResetContent's result is not reported, so the script records 0 to keep exactly one result
    // per operation.
    if (name == QLatin1String("reset")) {
        box.ResetContent();
        return 0;
    }
    if (name == QLatin1String("add"))
        return box.AddString(arg);
    if (name == QLatin1String("cur"))
        return box.SetCurSel(n);
    if (name == QLatin1String("sel"))
        return box.SetSel(n, true);
    if (name == QLatin1String("unsel"))
        return box.SetSel(n, false);
    // This passes GetCount(), one past the last position, as the last item of the range. It relies
    // on the range being clamped to the list, which RangeClampsItsLastPosition checks.
    if (name == QLatin1String("none"))  // as the form deselects all
        return box.SelItemRange(false, 0, box.GetCount());
    // The argument is split at the dash, so "range:1-9" selects from position 1 to position 9,
    // clamped to the list.
    if (name == QLatin1String("range"))  // "range:first-last" selects
        return box.SelItemRange(true, arg.section(QLatin1Char('-'), 0, 0).toInt(),
                                arg.section(QLatin1Char('-'), 1).toInt());
    if (name == QLatin1String("del"))
        return box.DeleteString(n);
    if (name == QLatin1String("click"))
        return box.Click(n);
    if (name == QLatin1String("arrow"))
        return box.Arrow(n);
    if (name == QLatin1String("space"))
        return box.Space();
    // An unknown operation fails the test. The value -99 also makes the results string disagree
    // with the expected one.
    ADD_FAILURE() << "unknown operation " << op.toStdString();
    return -99;
}

// Gives the selected positions joined by commas, such as "1,2". The vector holds one slot more
// than the item count, so data() points at real storage even for an empty list. GetSelItems is
// given the count as its maximum and reports how many slots it filled.
QString selectedPositions(const ListBox &box)
{
    std::vector<int> positions(static_cast<size_t>(box.GetCount()) + 1);
    const int n = box.GetSelItems(box.GetCount(), positions.data());
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::number(positions[static_cast<size_t>(i)]);
    return out.join(QLatin1Char(','));
}

// Gives the item texts in list order, joined by commas, to compare with ScriptCase::items.
QString items(const ListBox &box)
{
    QStringList out;
    for (int i = 0; i < box.GetCount(); ++i)
        out << box.GetText(i);
    return out.join(QLatin1Char(','));
}

// One script and the state expected after it. For a single-selection list, `selected` is the
// current selection written as a number, and an empty string stands for -1. `scrollTarget` is the
// expected box.scrollTarget() afterwards.
struct ScriptCase {
    const char *name;
    Sel selection;
    Ord order;
    const char *script;    // operations separated by blanks
    const char *results;   // their results, separated by blanks
    const char *items;     // afterwards, separated by commas
    const char *selected;  // positions (multiple selection) or the one selected
    int curSel;            // GetCurSel afterwards
    int scrollTarget;
};

class ListBoxScript : public testing::TestWithParam<ScriptCase>
{
};

// Replays the script on a fresh box, then checks each result, the items, the selection through
// every query that exposes it, the current item, the caret and the scroll target.
TEST_P(ListBoxScript, BehavesAsTheFormRelies)
{
    const ScriptCase &c = GetParam();
    if (RunningUnderWine() && c.order == Ord::Sorted && std::string(c.name) == "SortedIgnoresLetterCase")
        GTEST_SKIP() << "Wine's sort keys (LCMapStringEx) tell \"Banana\" from \"banana\" although asked to ignore "
                        "letter case";
    ListBox box(c.selection, c.order);
    QStringList results;
    for (const QString &op : QString::fromLatin1(c.script).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        results << QString::number(run(box, op));

    EXPECT_EQ(results.join(QLatin1Char(' ')).toStdString(), c.results);
    EXPECT_EQ(items(box).toStdString(), c.items);
    if (c.selection == Sel::Multiple) {
        EXPECT_EQ(selectedPositions(box).toStdString(), c.selected);
        // GetSelCount must equal the number of positions in the list: commas plus one when
        // anything is selected. For example, "1,2" gives 1 + 1 = 2.
        EXPECT_EQ(box.GetSelCount(), selectedPositions(box).count(QLatin1Char(',')) + (*c.selected ? 1 : 0));
    } else {
        // A single-selection list answers LB_ERR to GetSelCount, whatever is selected.
        EXPECT_EQ(box.GetSelCount(), ListBox::LB_ERR);
        EXPECT_EQ(QString::number(box.GetCurSel()).toStdString(), *c.selected ? c.selected : "-1");
    }
    EXPECT_EQ(box.GetCurSel(), c.curSel);
    // An empty list has no caret. In a single-selection list the caret is checked only while an
    // item is selected, because it can stay on a row after the selection is gone.
    // DeletingTheSelectedItemLeavesNone ends with curSel -1 and scroll target 1.
    if (box.GetCount() == 0) {
        EXPECT_EQ(box.caret(), -1);
    } else if (c.selection == Sel::Multiple || c.curSel >= 0) {
        EXPECT_EQ(box.caret(), c.curSel);
    }
    EXPECT_EQ(box.scrollTarget(), c.scrollTarget);
    // The expected positions are wrapped in commas so that a whole position is matched. For
    // example, "1,2" becomes ",1,2,", which contains ",2," for position 2, and position 1 cannot
    // match inside ",11,".
    for (int i = 0; i < box.GetCount(); ++i)
        EXPECT_EQ(box.isSelected(i), (QLatin1Char(',') + QString::fromLatin1(c.selected) + QLatin1Char(','))
                                         .contains(QStringLiteral(",%1,").arg(i)))
            << "position " << i;
}

// Results are read left to right against the script. In ArrowMovesTheSelection, the adds give 0 1
// 2 and cur:0 gives 0. The next two arrows move to b and then c and notify (1 1). The arrow at the
// end stays put silently (0), and arrow:-1 moves back to b (1), leaving b selected at position 1.
const ScriptCase kScripts[] = {
    // Multiple selection.
    {"EmptyMultipleHasNoCurrentItem", Sel::Multiple, Ord::Unsorted, "", "", "", "", -1, -1},
    {"RefilledMultipleAnswersFirstItem", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c sel:2 reset add:x add:y",
     "0 1 2 0 0 0 1", "x,y", "", 0, -1},
    {"ClickTogglesAndMovesCaret", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c click:1 click:2 click:1",
     "0 1 2 1 1 1", "a,b,c", "2", 1, 1},
    {"ArrowMovesOnlyTheCaretAndNotifies", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c click:0 arrow:1 arrow:1",
     "0 1 2 1 1 1", "a,b,c", "0", 2, 2},
    {"ArrowStopsAtEitherEndSilently", Sel::Multiple, Ord::Unsorted, "add:a add:b arrow:-1 arrow:1 arrow:1", "0 1 0 1 0",
     "a,b", "", 1, 1},
    {"SpaceTogglesTheCaretItem", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c arrow:1 space arrow:1 space space",
     "0 1 2 1 1 1 1 1", "a,b,c", "1", 2, 2},
    {"SetSelThenDeselectAllKeepsCaret", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c sel:0 sel:2 none",
     "0 1 2 0 0 0", "a,b,c", "", 2, 2},
    {"SetSelAddsToTheSelection", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c add:d sel:3 sel:1 unsel:3",
     "0 1 2 3 0 0 0", "a,b,c,d", "1", 3, 3},
    {"DeselectAllOnEmptyListDoesNothing", Sel::Multiple, Ord::Unsorted, "none none", "0 0", "", "", -1, -1},
    {"RangeClampsItsLastPosition", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c range:1-9", "0 1 2 0", "a,b,c",
     "1,2", 0, -1},
    {"DeleteMovesLaterItemsUpWithTheirSelection", Sel::Multiple, Ord::Unsorted,
     "add:a add:b add:c add:d sel:1 sel:3 del:2", "0 1 2 3 0 0 3", "a,b,d", "1,2", 2, 2},
    {"DeleteBeforeTheCaretKeepsItOnItsItem", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c click:2 del:0",
     "0 1 2 1 2", "b,c", "1", 1, 1},
    {"DeleteOfTheLastItemMovesTheCaretUp", Sel::Multiple, Ord::Unsorted, "add:a add:b add:c click:2 del:2", "0 1 2 1 2",
     "a,b", "", 1, 1},
    {"DeleteEverythingThenRefill", Sel::Multiple, Ord::Unsorted, "add:a click:0 del:0 add:b", "0 1 0 0", "b", "", 0,
     -1},
    {"OutOfRangeChangesNothing", Sel::Multiple, Ord::Unsorted,
     "add:a add:b sel:1 sel:2 sel:-1 click:5 click:-1 del:2 del:-1 range:2-3 cur:0", "0 1 0 -1 -1 0 0 -1 -1 -1 -1",
     "a,b", "1", 1, 1},
    {"UserActionsOnEmptyListAreSilent", Sel::Multiple, Ord::Unsorted, "click:0 arrow:1 arrow:-1 space", "0 0 0 0", "",
     "", -1, -1},
    // Single selection.
    {"EmptySingleHasNoSelection", Sel::Single, Ord::Unsorted, "add:a reset", "0 0", "", "", -1, -1},
    {"SetCurSelReplacesTheSelection", Sel::Single, Ord::Unsorted, "add:a add:b add:c cur:2 cur:0", "0 1 2 2 0", "a,b,c",
     "0", 0, 0},
    {"ClickSelectsAndNotifiesEvenWhenSelected", Sel::Single, Ord::Unsorted, "add:a add:b click:1 click:1", "0 1 1 1",
     "a,b", "1", 1, 1},
    {"ArrowMovesTheSelection", Sel::Single, Ord::Unsorted, "add:a add:b add:c cur:0 arrow:1 arrow:1 arrow:1 arrow:-1",
     "0 1 2 0 1 1 0 1", "a,b,c", "1", 1, 1},
    {"FirstArrowSelectsTheFocusedItem", Sel::Single, Ord::Unsorted, "add:a add:b add:c arrow:1", "0 1 2 1", "a,b,c",
     "0", 0, 0},
    {"SpaceDoesNothingInSingleList", Sel::Single, Ord::Unsorted, "add:a add:b cur:1 space", "0 1 1 0", "a,b", "1", 1,
     1},
    {"SingleRefusesMultipleOperations", Sel::Single, Ord::Unsorted, "add:a add:b sel:1 none cur:5 cur:-1",
     "0 1 -1 -1 -1 -1", "a,b", "", -1, -1},
    {"DeletingTheSelectedItemLeavesNone", Sel::Single, Ord::Unsorted, "add:a add:b add:c cur:1 del:1", "0 1 2 1 2",
     "a,c", "", -1, 1},
    {"DeleteKeepsTheSelectionOnItsItem", Sel::Single, Ord::Unsorted, "add:a add:b add:c cur:2 del:0", "0 1 2 2 2",
     "b,c", "1", 1, 1},
    // Sorted lists place each item alphabetically, letter case ignored; an
    // equal one goes after the ones already there.
    {"SortedIgnoresLetterCase", Sel::Multiple, Ord::Sorted, "add:Cherry add:Apple add:banana add:apricot add:Banana",
     "0 0 1 1 3", "Apple,apricot,banana,Banana,Cherry", "", 0, -1},
    {"SortedKeepsSelectionWithItsItem", Sel::Single, Ord::Sorted, "add:m add:x cur:1 add:a add:z", "0 1 1 0 3",
     "a,m,x,z", "2", 2, 2},
};

// Each instance is named after its case's `name` field, so those names must be unique, valid test
// names.
INSTANTIATE_TEST_SUITE_P(Scripts, ListBoxScript, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<ScriptCase> &info) { return std::string(info.param.name); });

TEST(ListBox, FindStringIsACaseBlindPrefixSearchOverEveryItem)
{
    ListBox box(Sel::Multiple, Ord::Unsorted);
    // An empty list finds nothing, not even with the empty prefix.
    EXPECT_EQ(box.FindString(0, QStringLiteral("a")), ListBox::LB_ERR);
    for (const char *text : {"Alpha beta\n", "gamma Alpha\n", "ALPHA\n", "Delta\n"})
        box.AddString(QString::fromLatin1(text));

    struct Case {
        int startAfter;
        const char *text;
        int expected;
    };
    // Each case gives the position searched after, the prefix, and the position expected, or -1
    // (LB_ERR). The search goes forward past startAfter and wraps round, so with an empty prefix
    // it matches the very next item: position 1 when starting after 0.
    const Case cases[] = {
        {0, "alpha", 2},                                           // the search starts after position 0 ...
        {0, "alpha beta", 0},                                      // ... and wraps round to it
        {0, "ALPHA\n", 2},                                         // the line feed is part of the text
        {0, "Alpha\n", 2},    {0, "Alph\n", -1}, {0, "beta", -1},  // not in the middle of a text
        {0, "Delta\nx", -1},                                       // longer than every item
        {0, "dELTA", 3},      {-1, "alpha", 0},                    // from the top
        {3, "alpha", 0},      {7, "alpha", 0},                     // outside the list: from the top
        {0, "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(box.FindString(c.startAfter, QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(ListBox, KeepsTextsWithTheirLineFeed)
{
    // Sorting uses the whole text, line feed included, and GetText returns the text unchanged.
    // Past the end, GetText gives an empty string.
    ListBox box(Sel::Single, Ord::Sorted);
    box.AddString(QStringLiteral("b\n"));
    box.AddString(QStringLiteral("a\n"));
    EXPECT_EQ(box.GetText(0), QStringLiteral("a\n"));
    EXPECT_EQ(box.GetText(1), QStringLiteral("b\n"));
    EXPECT_EQ(box.GetText(2), QString());
}

// Items are selected in the order 3, 0, 2, yet positions come back ascending. Only `max` slots are
// written, so the -7 in slot 2 survives. A maximum of 0 writes nothing, even to a null pointer,
// and the call reports 0.
TEST(ListBox, GetSelItemsWritesAtMostMax)
{
    ListBox box(Sel::Multiple, Ord::Unsorted);
    for (const char *text : {"a", "b", "c", "d"})
        box.AddString(QString::fromLatin1(text));
    box.SetSel(3, true);
    box.SetSel(0, true);
    box.SetSel(2, true);
    int positions[4] = {-7, -7, -7, -7};
    EXPECT_EQ(box.GetSelItems(2, positions), 2);
    EXPECT_EQ(positions[0], 0);
    EXPECT_EQ(positions[1], 2);
    EXPECT_EQ(positions[2], -7);
    EXPECT_EQ(box.GetSelItems(0, nullptr), 0);
}

TEST(ListBox, RevisionGrowsWithEveryChangeOnly)
{
    ListBox box(Sel::Multiple, Ord::Unsorted);
    std::uint64_t last = box.revision();
    // Reports whether the revision rose since the last call, then records the current value for
    // the next one.
    const auto grew = [&] {
        const bool g = box.revision() > last;
        last = box.revision();
        return g;
    };
    box.AddString(QStringLiteral("a"));
    EXPECT_TRUE(grew());
    // The AddString raises the revision, but the queries that follow do not. The grew() just after
    // this block therefore rises once and the next one does not.
    box.AddString(QStringLiteral("b"));
    box.GetCurSel();
    box.GetText(0);
    box.FindString(0, QStringLiteral("a"));
    box.GetSelCount();
    EXPECT_TRUE(grew());
    EXPECT_FALSE(grew());
    box.SetSel(1, true);
    EXPECT_TRUE(grew());
    // SetSel left the caret on position 1, so this arrow moves it to 0 and counts as a change.
    box.Arrow(-1);
    EXPECT_TRUE(grew());
    box.Arrow(-1);  // already at the top
    EXPECT_FALSE(grew());
    // Position 1 was selected, so clearing the range really changes the list and counts.
    box.SelItemRange(false, 0, 2);
    EXPECT_TRUE(grew());
    box.DeleteString(0);
    EXPECT_TRUE(grew());
    box.ResetContent();
    EXPECT_TRUE(grew());
}

// What Undo relies on: a copy compares equal by what a person sees, and
// comes back whole, counted as a change so that a view shows it again.
TEST(ListBox, ACopyComparesByItemsSelectionAndCaretAndComesBackWhole)
{
    // Items b, a, c sort to a, b, c. SetSel(2) selects c and puts the caret on it, and Arrow(-1)
    // moves the caret to b.
    ListBox box(Sel::Multiple, Ord::Sorted);
    for (const char *text : {"b", "a", "c"})
        box.AddString(QString::fromLatin1(text));
    box.SetSel(2, true);
    box.Arrow(-1);
    const ListBox copy = box;
    // This box reaches the same items, selection and caret by another route: SetSel(1, false)
    // moves the caret to 1 without selecting. It therefore compares equal even though its revision
    // differs.
    ListBox same(Sel::Multiple, Ord::Sorted);
    for (const char *text : {"c", "b", "a"})
        same.AddString(QString::fromLatin1(text));
    same.SetSel(2, true);
    same.SetSel(1, false);
    EXPECT_TRUE(same == box) << "a different revision and history, the same list";

    ListBox deselected = copy;
    deselected.Click(2);
    ListBox caretMoved = copy;
    caretMoved.Arrow(1);
    // "C" sorts where "c" does, since letter case is ignored, but the text differs, and equality
    // compares texts as they are.
    ListBox renamed(Sel::Multiple, Ord::Sorted);
    for (const char *text : {"a", "b", "C"})
        renamed.AddString(QString::fromLatin1(text));
    renamed.SetSel(2, true);
    renamed.Arrow(-1);
    for (const ListBox *other : {&deselected, &caretMoved, &renamed})
        EXPECT_TRUE(*other != copy);

    // The box is changed several ways before the restore, so the restore must replace all of it.
    box.DeleteString(0);
    box.ResetContent();
    box.AddString(QStringLiteral("z"));
    // The restored box's revision must pass both its own and the copy's, so that a view watching
    // either one sees a change.
    const std::uint64_t before = std::max(box.revision(), copy.revision());
    box.restoreFrom(copy);
    EXPECT_TRUE(box == copy);
    EXPECT_GT(box.revision(), before);
    EXPECT_EQ(box.caret(), 1);
    EXPECT_EQ(box.scrollTarget(), copy.scrollTarget());
    // Still sorted by the keys it came back with.
    box.AddString(QStringLiteral("bb"));
    EXPECT_EQ(box.GetText(2), QStringLiteral("bb"));
}

// The collation sorts the same way whether the locale's collator keys honour
// the letter-case setting (a named locale) or not (the C locale).
class ListCollationLocale : public testing::TestWithParam<QLocale>
{
protected:
    // Two texts compared as a sorted list compares them: by their keys.
    int compare(const QString &a, const QString &b) { return collation.compare(collation.key(a), collation.key(b)); }

    // Each test builds its collation from the locale that parameterizes it.
    ListCollation collation{GetParam()};
};

TEST_P(ListCollationLocale, IgnoresLetterCaseAndPutsLowerCaseAmongUpperCase)
{
    // Every neighbouring pair is checked both ways, so the order holds in each direction.
    // Lower-case "apricot" falls between "Apple" and "Banana".
    const char *ascending[] = {"Apple", "apricot", "Banana", "bandit", "Cherry", "zebra"};
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const QString a = QString::fromLatin1(ascending[i]);
        const QString b = QString::fromLatin1(ascending[i + 1]);
        EXPECT_LT(compare(a, b), 0) << ascending[i] << " before " << ascending[i + 1];
        EXPECT_GT(compare(b, a), 0);
    }
    // Texts that differ only in letter case get equal keys, line feed included. A text that is a
    // prefix of another sorts first.
    EXPECT_EQ(compare(QStringLiteral("Condition A\n"), QStringLiteral("condition a\n")), 0);
    EXPECT_LT(compare(QStringLiteral("a\n"), QStringLiteral("ab\n")), 0);
}

TEST_P(ListCollationLocale, AgreesWithTheLocalesCollator)
{
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine's sort keys (LCMapStringEx) and its comparisons (CompareStringEx) order some of these "
                        "texts differently, so the lists' order cannot be checked against the collator here";

    // QCollator ignoring case is the reference. Every ordered pair of texts is compared, including
    // an empty QString, a lone line feed, and accented, punctuated and numbered texts.
    QCollator collator(GetParam());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QStringList texts = {
        QStringLiteral("Contractor's yard\n"),
        QStringLiteral("contractor yard\n"),
        QStringLiteral("Contractor-yard\n"),
        QStringLiteral("In-House Staff\n"),
        QStringLiteral("in house staff\n"),
        QStringLiteral("Item 10\n"),
        QStringLiteral("item 9\n"),
        QStringLiteral("\xc9quipe\n"),
        QStringLiteral("equipe\n"),
        QStringLiteral("Zone\n"),
        QStringLiteral("\n"),
        QString(),
        QStringLiteral("(a) first\n"),
        QStringLiteral("a first\n"),
    };
    // Only the sign of a comparison is defined, so both sides are reduced to -1, 0 or 1 before
    // they are compared.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QString &a : texts) {
        for (const QString &b : texts)
            EXPECT_EQ(sign(compare(a, b)), sign(collator.compare(a, b))) << a.toStdString() << " / " << b.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ListCollationLocale,
                         testing::Values(QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                         QLocale(QLocale::German, QLocale::Germany)),
                         [](const testing::TestParamInfo<QLocale> &info) {
                             // The underscore is dropped from the locale name, so "en_US" names
                             // its instances "enUS". The C locale gives "C".
                             return info.param.name().replace(QLatin1Char('_'), QString()).toStdString();
                         });

}  // namespace

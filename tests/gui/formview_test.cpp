// The screening form on screen: its controls, and the user's clicks and keys
// reaching the form's logic exactly as the list-box contract says.

#include "guitestfixture.h"
#include "underwine.h"

#include "dialogunits.h"
#include "formlistwidget.h"
#include "formtemplate.h"
#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "scripteddesktop.h"
#include "statictext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>

namespace {

// Presses at the centre of the rectangle the widget gives for item `position`, in viewport
// coordinates, so the click lands on the row the list itself draws for that item.
void clickItem(FormListWidget *list, int position)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->itemRect(position).center());
}

// The view's controls in template order, with their kind.
TEST_F(GuiTest, FormHasTheThirtyTemplateControlsInTemplateOrderAndPlace)
{
    // With no argument, start() writes the small knowledge base, so every list has items when the
    // view is built.
    start();
    // Template coordinates become pixels through this object, and the geometry is compared
    // exactly, so a pixel of rounding difference between the view's layout and DialogUnits fails
    // the test.
    const DialogUnits units(96, 96);
    QStringList tabStops;
    // Entry i of the template must have become control i of the view, which is matched by object
    // name and by its rectangle in pixels.
    for (int i = 0; i < kFormControlCount; ++i) {
        const FormControl &entry = kScreeningFormTemplate[static_cast<std::size_t>(i)];
        QWidget *control = view()->control(i);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->objectName(), QString::fromLatin1(entry.identifier));
        EXPECT_EQ(control->geometry(), units.rect(entry.x, entry.y, entry.width, entry.height)) << entry.identifier;
        // Only list boxes and push buttons are gathered as tab stops. Group boxes and statics must
        // refuse focus, so the walk below expects to skip them. There is no default case, so a
        // control of a kind not listed here is checked for name and place only.
        switch (entry.kind) {
        case ControlKind::ListBox:
            EXPECT_NE(qobject_cast<FormListWidget *>(control), nullptr) << entry.identifier;
            tabStops << control->objectName();
            break;
        case ControlKind::PushButton:
            EXPECT_EQ(qobject_cast<QPushButton *>(control)->text(), QString::fromLatin1(entry.text));
            tabStops << control->objectName();
            break;
        case ControlKind::GroupBox:
            EXPECT_EQ(qobject_cast<QGroupBox *>(control)->title(), QString::fromLatin1(entry.text));
            EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
            break;
        case ControlKind::Static:
            EXPECT_NE(qobject_cast<StaticText *>(control), nullptr) << entry.identifier;
            EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
            break;
        }
    }

    // Tab walks the lists and buttons in template order and wraps around.
    QStringList walked;
    // The walk starts at control 1 and its result is compared from the first tab stop onward, so
    // it passes only when the chain starting at control 1 meets the lists and buttons in the same
    // order as the template, beginning with the template's first one.
    QWidget *first = view()->control(1);
    QWidget *w = first;
    do {
        // The focus chain also runs through the frame's own widgets. Those are dropped here by the
        // isAncestorOf test, so this checks order only. Whether the frame can take the focus is
        // checked by the keyboard test further down.
        if (w->focusPolicy() & Qt::TabFocus && view()->isAncestorOf(w))
            walked << w->objectName();
        // The chain is circular, so the loop stops when it comes back round to the starting
        // control.
        w = w->nextInFocusChain();
    } while (w != first);
    EXPECT_EQ(walked, tabStops);
    // Fixes the number of lists and buttons at 15, so a template entry that changes kind is caught
    // even when the order still matches.
    EXPECT_EQ(tabStops.size(), 15);
}

// Each list, caption and note of the form shows in the control that the
// form's data exchange names for it.
TEST_F(GuiTest, EachListAndTextOfTheFormShowsInItsOwnControl)
{
    start();
    // Each pair names a control by its template identifier and gives the form list it must show.
    const std::pair<const char *, FormList> lists[] = {
        {"IDC_GOALS", FormList::Goals},
        {"IDC_OBJECTIVES", FormList::Objectives},
        {"IDC_MEASURES", FormList::Measures},
        {"IDC_STRATEGIES", FormList::Strategies},
        {"IDC_SPECIFIC_MEASURES", FormList::SpecificMeasures},
        {"IDC_CONDITIONS", FormList::Conditions},
        {"IDC_CONTRACT_TERMS", FormList::ContractTerms},
    };
    // findChild searches the view's whole subtree by object name. The widget found that way must
    // be the same one listWidget() returns. It must also hold the form's own ListBox object: an
    // equal copy has a different address and fails the check.
    for (const auto &[name, l] : lists) {
        const auto *list = view()->findChild<FormListWidget *>(QString::fromLatin1(name));
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(&list->listBox(), &form().list(l)) << name;
        EXPECT_EQ(list, listWidget(l)) << name;
    }
    // Captions and notes get the same two checks: the label found by name is the one textLabel()
    // returns, and its text is the form's current text.
    const std::pair<const char *, FormText> texts[] = {
        {"IDC_OBJECTIVES_CAPTION", FormText::ObjectivesCaption},
        {"IDC_MEASURES_CAPTION", FormText::MeasuresCaption},
        {"IDC_CONDITIONS_CAPTION", FormText::ConditionsCaption},
        {"IDC_STRATEGIES_CAPTION", FormText::StrategiesCaption},
        {"IDC_CONTRACT_TERMS_CAPTION", FormText::ContractTermsCaption},
        {"IDC_MEASURES_NOTE", FormText::MeasuresNote},
        {"IDC_STRATEGIES_NOTE", FormText::StrategiesNote},
    };
    for (const auto &[name, t] : texts) {
        const auto *label = view()->findChild<StaticText *>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label, view()->textLabel(t)) << name;
        EXPECT_EQ(label->text(), form().text(t)) << name;
    }
}

// With the window up, the keyboard is at the goals list, and Tab goes round
// the form's lists and buttons only: nothing of the frame takes the focus.
TEST_F(GuiTest, KeyboardStartsAtTheGoalsListAndTabGoesRoundTheFormOnly)
{
    start();
    // QApplication::focusWidget() reports nothing until a window of the application is active, so
    // the test waits for activation before asking.
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), listWidget(FormList::Goals));

    // The expected order comes straight from the template kinds, not from the widget classes as in
    // the first test.
    QStringList tabStops;
    for (int i = 0; i < kFormControlCount; ++i) {
        const ControlKind kind = kScreeningFormTemplate[static_cast<std::size_t>(i)].kind;
        if (kind == ControlKind::ListBox || kind == ControlKind::PushButton)
            tabStops << view()->control(i)->objectName();
    }
    // Puts the focus back on goals so the walk starts from a known widget.
    listWidget(FormList::Goals)->setFocus();
    QStringList walked;
    // Takes one step more than there are tab stops: with 15 stops it records 16 names, and the
    // last one, read after the 15th Tab, must be goals again. Each Tab goes to whichever widget
    // holds the focus at that moment, so a frame widget that took the focus would show up in
    // `walked` and fail the comparison.
    for (qsizetype i = 0; i <= tabStops.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        walked << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, tabStops + QStringList{tabStops.first()});
}

TEST_F(GuiTest, TemplateTextsFitTheirBoxesAndArrowsStayWhole)
{
    // Wine substitutes wider fonts for Windows' own, so the fit checks are skipped when running
    // under it.
    if (RunningUnderWine())
        GTEST_SKIP() << "the fonts Wine offers in place of Windows' own are wider: whether the texts fit on Windows is "
                        "not checked here";
    start();
    // Only StaticText controls are checked; qobject_cast returns null for every other kind, and
    // those entries are skipped.
    for (int i = 0; i < kFormControlCount; ++i) {
        const FormControl &entry = kScreeningFormTemplate[static_cast<std::size_t>(i)];
        auto *text = qobject_cast<StaticText *>(view()->control(i));
        if (!text)
            continue;
        const QStringList lines = text->lines();
        // The arrow text has no blank in it and is exempt from the fit check, but it must still
        // come out as one whole line.
        if (QByteArray(entry.text) == "-->") {
            EXPECT_EQ(lines, QStringList{QStringLiteral("-->")});
            continue;
        }
        // The lines stacked at the font's line height must fit the label's height: for example, 3
        // lines at 13 px each need at least 39 px.
        EXPECT_LE(lines.size() * text->fontMetrics().height(), text->height()) << entry.identifier;
        // Each line must also fit the label's width on its own.
        for (const QString &line : lines)
            EXPECT_LE(text->fontMetrics().horizontalAdvance(line), text->width()) << entry.identifier;
    }
}

TEST_F(GuiTest, StaticTextsWrapAtBlanksOnlyAndShowAmpersands)
{
    start();
    // Builds a label by hand, outside the form, to pin down the wrapping rules with known widths.
    StaticText text(QStringLiteral("Perf. Measures: Operations & Maintenance"), Qt::AlignLeft);
    text.setFont(DialogUnits::dialogFont());
    // The width is exactly enough for the text up to the ampersand, plus one pixel. Adding "
    // Maintenance" would overflow, so the break must fall at the blank after "&", and "&" must
    // stay in the first line as plain text.
    text.resize(text.fontMetrics().horizontalAdvance(QStringLiteral("Perf. Measures: Operations &")) + 1, 100);
    EXPECT_EQ(text.lines(),
              (QStringList{QStringLiteral("Perf. Measures: Operations &"), QStringLiteral("Maintenance")}));
    text.setText(QStringLiteral("decision-makers"));
    // At 10 px not even one word fits. The word has no blank, so it must stay whole on one line
    // and overflow; the hyphen is not taken as a break point.
    text.resize(10, 100);
    EXPECT_EQ(text.lines(), QStringList{QStringLiteral("decision-makers")});
}

// The " SYSTEM OUTPUT" box is an etched frame whose top edge runs through the
// middle of its title; inside it the form's background shows, and the
// captions there are crossed by no line.
TEST_F(GuiTest, OutputGroupFrameRunsThroughItsTitleAndLeavesItsInsideClear)
{
    start();
    // Renders the view offscreen into an image, so the test reads the painted pixels rather than
    // the widget properties.
    const QImage image = view()->grab().toImage();
    const DialogUnits units(96, 96);
    // An empty spot of the form, left of the box and below the objectives.
    const QColor background = image.pixelColor(units.x(190), units.y(230));
    // Any pixel that is not exactly the background colour counts as painted.
    auto differs = [&](int x, int y) { return image.pixelColor(x, y) != background; };

    // Keeps the last group box in template order; the checks below assume that this is the output
    // box.
    QWidget *group = nullptr;
    for (int i = 0; i < kFormControlCount; ++i) {
        if (kScreeningFormTemplate[static_cast<std::size_t>(i)].kind == ControlKind::GroupBox)
            group = view()->control(i);
    }
    ASSERT_NE(group, nullptr);
    const QRect box = group->geometry();
    bool topEdgeBesideTheTitle = false;
    // Scans a band one font height tall at the box's top, 5 px in from its right edge. A painted
    // pixel there means the frame's top edge runs within the title's height rather than below it.
    for (int y = box.top(); y < box.top() + group->fontMetrics().height(); ++y)
        topEdgeBesideTheTitle |= differs(box.right() - 5, y);
    EXPECT_TRUE(topEdgeBesideTheTitle);

    for (FormText t : {FormText::StrategiesCaption, FormText::ContractTermsCaption}) {
        const StaticText *caption = view()->textLabel(t);
        const QRect r = caption->geometry();
        // Starts 2 px past the caption's text advance and runs to the label's right edge. A frame
        // line crossing the caption, or an inside filled in some other colour, would put painted
        // pixels in that area.
        const int textEnd = r.left() + caption->fontMetrics().horizontalAdvance(caption->text()) + 2;
        int marked = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = textEnd; x <= r.right(); ++x)
                marked += differs(x, y);
        }
        EXPECT_EQ(marked, 0) << caption->text().toStdString();
    }
    // Between the two lists, inside the box.
    EXPECT_FALSE(differs(units.x(395), units.y(290)));
}

TEST_F(GuiTest, ClicksInsideTheOutputGroupReachTheListsInIt)
{
    start();
    // Maps item 0's centre into view coordinates and asks which child is there. It must be the
    // list's viewport, which shows that the group box over the lists does not take clicks meant
    // for them.
    for (FormList l : {FormList::Strategies, FormList::ContractTerms}) {
        FormListWidget *list = listWidget(l);
        const QPoint inView = list->viewport()->mapTo(view(), list->itemRect(0).center());
        EXPECT_EQ(view()->childAt(inView), list->viewport());
    }
}

// One user action on a list, and the form calls it must come down to.
struct ListActionCase {
    // The name becomes the test's name through the generator given when the suite is instantiated,
    // so it must be letters, digits and underscores only.
    const char *name;
    FormList list;
    // Drives the real widget the way a user would.
    std::function<void(FormListWidget *)> user;
    // The form calls that the user's action must be equivalent to, applied to a separate twin
    // form.
    std::function<void(ScreeningForm &)> core;
};

class ListActionTest : public GuiTest, public ::testing::WithParamInterface<ListActionCase>
{
};

TEST_P(ListActionTest, ReachesTheFormAsTheListBoxContractSays)
{
    const ListActionCase &c = GetParam();
    start();
    // The twin gets a desktop of its own, so anything it shows or reports does not reach the
    // fixture's script.
    ScriptedDesktop quiet;
    ScreeningForm twin(quiet);
    // GuiTest's constructor made the temporary directory current, so "." makes the twin read the
    // same knowledge base that start() wrote there. The assertion after it shows that both forms
    // begin in the same state.
    twin.OnInitialUpdate(QStringLiteral("."));
    ASSERT_EQ(describe(form()), describe(twin));

    c.user(listWidget(c.list));
    c.core(twin);
    // The lists, selection marks and carets must match the twin's after the action. Every label
    // must also show the twin's text, which shows that the view refreshed its captions.
    EXPECT_EQ(describe(form()), describe(twin));
    for (int t = 0; t < kFormTextCount; ++t)
        EXPECT_EQ(view()->textLabel(static_cast<FormText>(t))->text(), twin.text(static_cast<FormText>(t)));
    // The application's script must log no dialog or notice for any of these actions.
    EXPECT_TRUE(script.log().isEmpty());
}

void key(FormListWidget *list, Qt::Key k)
{
    // Sends the key straight to the list widget itself, so this does not depend on which widget
    // holds the focus.
    QTest::keyClick(list, k);
}

INSTANTIATE_TEST_SUITE_P(
    ClicksAndKeys, ListActionTest,
    ::testing::Values(
        ListActionCase{"ClickTogglesAGoal", FormList::Goals, [](FormListWidget *l) { clickItem(l, 1); },
                       [](ScreeningForm &f) { f.UserClick(FormList::Goals, 1); }},
        ListActionCase{"SecondClickDeselects", FormList::Goals,
                       [](FormListWidget *l) {
                           // A second click on the same item must undo the first, just as two
                           // direct UserClick calls do.
                           clickItem(l, 1);
                           clickItem(l, 1);
                       },
                       [](ScreeningForm &f) {
                           f.UserClick(FormList::Goals, 1);
                           f.UserClick(FormList::Goals, 1);
                       }},
        ListActionCase{"ClickOnAnObjectiveSetsItsCaption", FormList::Objectives,
                       [](FormListWidget *l) { clickItem(l, 2); },
                       [](ScreeningForm &f) { f.UserClick(FormList::Objectives, 2); }},
        ListActionCase{"ClickOnAMeasureRefillsTheSpecificMeasures", FormList::Measures,
                       [](FormListWidget *l) { clickItem(l, 1); },
                       [](ScreeningForm &f) { f.UserClick(FormList::Measures, 1); }},
        ListActionCase{"ArrowMovesTheCaretOnlyAndStillNotifies", FormList::Measures,
                       [](FormListWidget *l) { key(l, Qt::Key_Down); },
                       [](ScreeningForm &f) { f.UserArrow(FormList::Measures, 1); }},
        ListActionCase{"ArrowUpAtTheTop", FormList::Objectives, [](FormListWidget *l) { key(l, Qt::Key_Up); },
                       [](ScreeningForm &f) { f.UserArrow(FormList::Objectives, -1); }},
        // A list box of one column takes Left as Up and Right as Down.
        ListActionCase{"LeftAndRightArrowsMoveTheCaret", FormList::Objectives,
                       [](FormListWidget *l) {
                           // Right twice and Left once leave the caret one row below where it
                           // started.
                           key(l, Qt::Key_Right);
                           key(l, Qt::Key_Right);
                           key(l, Qt::Key_Left);
                       },
                       [](ScreeningForm &f) {
                           f.UserArrow(FormList::Objectives, 1);
                           f.UserArrow(FormList::Objectives, 1);
                           f.UserArrow(FormList::Objectives, -1);
                       }},
        ListActionCase{"RightArrowMovesASingleSelection", FormList::Strategies,
                       [](FormListWidget *l) { key(l, Qt::Key_Right); },
                       [](ScreeningForm &f) { f.UserArrow(FormList::Strategies, 1); }},
        ListActionCase{"SpaceTogglesTheCaretItem", FormList::Conditions,
                       [](FormListWidget *l) {
                           // Down moves the caret to item 1, and Space then toggles that item.
                           key(l, Qt::Key_Down);
                           key(l, Qt::Key_Space);
                       },
                       [](ScreeningForm &f) {
                           f.UserArrow(FormList::Conditions, 1);
                           f.UserSpace(FormList::Conditions);
                       }},
        ListActionCase{"ClickOnAStrategyRefillsTheContractTerms", FormList::Strategies,
                       [](FormListWidget *l) { clickItem(l, 1); },
                       [](ScreeningForm &f) { f.UserClick(FormList::Strategies, 1); }},
        ListActionCase{"ArrowInASingleSelectionList", FormList::Strategies,
                       [](FormListWidget *l) { key(l, Qt::Key_Down); },
                       [](ScreeningForm &f) { f.UserArrow(FormList::Strategies, 1); }},
        ListActionCase{"SpaceInASingleSelectionList", FormList::Strategies,
                       [](FormListWidget *l) { key(l, Qt::Key_Space); },
                       [](ScreeningForm &f) { f.UserSpace(FormList::Strategies); }},
        ListActionCase{"ClickOnAContractTerm", FormList::ContractTerms, [](FormListWidget *l) { clickItem(l, 1); },
                       [](ScreeningForm &f) { f.UserClick(FormList::ContractTerms, 1); }},
        ListActionCase{"ClickOnASpecificMeasure", FormList::SpecificMeasures,
                       [](FormListWidget *l) { clickItem(l, 1); },
                       [](ScreeningForm &f) { f.UserClick(FormList::SpecificMeasures, 1); }},
        ListActionCase{"ClickBelowTheItemsDoesNothing", FormList::Goals,
                       [](FormListWidget *l) {
                           // Clicks at the rectangle of the row after the last item. The core side
                           // is empty, so the form must stay exactly as it was after start.
                           QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier,
                                             l->itemRect(l->listBox().GetCount()).center());
                       },
                       [](ScreeningForm &) {}},
        ListActionCase{"RightClickDoesNothing", FormList::Goals,
                       [](FormListWidget *l) {
                           // A right-button press on item 0 must change nothing.
                           QTest::mouseClick(l->viewport(), Qt::RightButton, Qt::NoModifier, l->itemRect(0).center());
                       },
                       [](ScreeningForm &) {}},
        ListActionCase{"HomeEndAndPagesOnlyScroll", FormList::Measures,
                       [](FormListWidget *l) {
                           // These keys may scroll the list but must leave the items, the
                           // selection and the caret alone.
                           for (Qt::Key k : {Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home})
                               key(l, k);
                       },
                       [](ScreeningForm &) {}}),
    [](const ::testing::TestParamInfo<ListActionCase> &info) { return std::string(info.param.name); });

TEST_F(GuiTest, AnEmptyListTakesNoClickAndNoKey)
{
    // A default-constructed fixture has no links, so every list in the form comes out empty.
    start(KnowledgeBaseFixture());  // no links: every list is empty
    for (int l = 0; l < kFormListCount; ++l) {
        FormListWidget *list = listWidget(static_cast<FormList>(l));
        ASSERT_EQ(list->listBox().GetCount(), 0);
        const auto revision = list->listBox().revision();
        const QString before = describe(form());
        // An empty list has no items, but item 0's rectangle still lies in its viewport, so the
        // click is a real one.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->itemRect(0).center());
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Space})
            QTest::keyClick(list, k);
        // The box's revision is checked along with describe(), so that a change which ends in the
        // same text still fails.
        EXPECT_EQ(list->listBox().revision(), revision) << l;
        EXPECT_EQ(describe(form()), before);
    }
    EXPECT_TRUE(script.log().isEmpty());
}

TEST_F(GuiTest, ShowingAProgrammaticChangeRunsNoHandler)
{
    start();
    ScriptedDesktop quiet;
    // The twin gets the same programmatic changes but has no view at all, so any difference
    // between the two forms could only come from a handler the view ran.
    ScreeningForm twin(quiet);
    twin.OnInitialUpdate(QStringLiteral("."));

    // Selections made by the program, not by the user: no handler may follow
    // when the view shows them (the specific measures stay those of the first
    // measure, the captions stay as they were).
    for (ScreeningForm *f : {&form(), &twin}) {
        f->list(FormList::Measures).SetSel(1, true);
        f->list(FormList::Objectives).SetSel(2, true);
        f->list(FormList::Strategies).SetCurSel(1);
    }
    // Showing the selections must not run the click handlers. Here that means the specific
    // measures would otherwise refill for measure 1, and the objectives caption would change.
    view()->UpdateFromForm();
    EXPECT_EQ(describe(form()), describe(twin));
    // The view must also keep the selection that the program made.
    EXPECT_TRUE(listWidget(FormList::Measures)->listBox().isSelected(1));
}

TEST_F(GuiTest, ListsScrollTheListBoxTargetIntoViewAndARefillToTheTop)
{
    start(everyMeasureListed());
    FormListWidget *measures = listWidget(FormList::Measures);
    // Every measure is listed, and the box shows fewer rows than that, so the list needs to
    // scroll.
    ASSERT_EQ(measures->listBox().GetCount(), kMeasureCount);
    ASSERT_LT(measures->visibleRows(), kMeasureCount);
    // The scroll range covers every possible top row: for example, 40 measures in 10 rows allow
    // top rows 0 to 30, so the maximum is 30.
    EXPECT_EQ(measures->verticalScrollBar()->maximum(), kMeasureCount - measures->visibleRows());

    // Selects the last measure and shows it. The list must scroll just far enough that this item
    // is the bottom row: with 40 measures in 10 rows, the top row becomes 30.
    form().list(FormList::Measures).SetSel(kMeasureCount - 1, true);
    view()->UpdateFromForm();
    EXPECT_EQ(measures->topIndex(), kMeasureCount - measures->visibleRows());

    // The caret walks up past the top row: the list follows it.
    const int top = measures->topIndex();
    // The caret sits on the last item. One Up press per visible row moves it to one above the top
    // row, from 39 to 29 in that example, so the list must scroll up by exactly one.
    for (int i = 0; i < measures->visibleRows(); ++i)
        QTest::keyClick(measures, Qt::Key_Up);
    EXPECT_EQ(measures->topIndex(), top - 1);
    EXPECT_EQ(measures->listBox().caret(), top - 1);

    // RESTART rebuilds every list from its first item.
    QTest::mouseClick(view()->button(IDC_RESTART), Qt::LeftButton);
    EXPECT_EQ(measures->topIndex(), 0);
}

// The Delete and Reset buttons run their handler once, on the form's state.
struct ButtonCase {
    const char *name;
    // The template identifier of the button; the view looks the button up by it.
    int button;
    // Puts both forms into the same state before the press.
    std::function<void(ScreeningForm &)> before;
    // The direct call that the press must be equivalent to, run on the twin.
    std::function<void(ScreeningForm &)> handler;
};

class ButtonTest : public GuiTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(ButtonTest, RunsItsHandler)
{
    const ButtonCase &c = GetParam();
    start();
    ScriptedDesktop twinDesktop;
    ScreeningForm twin(twinDesktop);
    twin.OnInitialUpdate(QStringLiteral("."));
    c.before(form());
    c.before(twin);
    // The view is refreshed to show the prepared state before the click, so the button acts on
    // what is on screen.
    view()->UpdateFromForm();

    QTest::mouseClick(view()->button(c.button), Qt::LeftButton);
    c.handler(twin);
    EXPECT_EQ(describe(form()), describe(twin));
    // The working matrices and the modified flag are compared as well, because a delete or reset
    // can change the model in ways the lists do not show.
    EXPECT_EQ(form().model().workingMatrices(), twin.model().workingMatrices());
    EXPECT_EQ(form().model().isModified(), twin.model().isModified());
    QStringList notices;
    // The twin's notices, each prefixed with "notice: ", must be exactly the application's script
    // log, in the same order, with nothing else in it.
    for (const QString &notice : twinDesktop.notices)
        notices << QStringLiteral("notice: ") + notice;
    EXPECT_EQ(script.log(), notices);
    for (int t = 0; t < kFormTextCount; ++t)
        EXPECT_EQ(view()->textLabel(static_cast<FormText>(t))->text(), twin.text(static_cast<FormText>(t)));
}

void selectFirst(ScreeningForm &f)
{
    // Clicks item 0 in four lists. Strategies, specific measures and contract terms are left as
    // they are.
    for (FormList l : {FormList::Goals, FormList::Objectives, FormList::Measures, FormList::Conditions})
        f.UserClick(l, 0);
}

void deleteFirstOfEach(ScreeningForm &f)
{
    // Each later delete is preceded by a fresh click on item 0 of its list as it stands by then,
    // so every reset case finds something deleted to bring back.
    selectFirst(f);
    f.OnDeleteMeasures();
    f.UserClick(FormList::Conditions, 0);
    f.OnDeleteConditions();
    f.UserClick(FormList::Objectives, 0);
    f.OnDeleteObjectives();
}

INSTANTIATE_TEST_SUITE_P(
    DeleteAndReset, ButtonTest,
    ::testing::Values(
        ButtonCase{"DeleteGoals", IDC_DELETE_GOALS, selectFirst, [](ScreeningForm &f) { f.OnDeleteGoals(); }},
        ButtonCase{"DeleteGoalsWithNoneSelected", IDC_DELETE_GOALS, [](ScreeningForm &) {},
                   [](ScreeningForm &f) { f.OnDeleteGoals(); }},
        ButtonCase{"DeleteObjectives", IDC_DELETE_OBJECTIVES, selectFirst,
                   [](ScreeningForm &f) { f.OnDeleteObjectives(); }},
        ButtonCase{"DeleteMeasures", IDC_DELETE_MEASURES, selectFirst, [](ScreeningForm &f) { f.OnDeleteMeasures(); }},
        ButtonCase{"DeleteConditions", IDC_DELETE_CONDITIONS, selectFirst,
                   [](ScreeningForm &f) { f.OnDeleteConditions(); }},
        ButtonCase{"DeleteConditionsWithNoneSelected", IDC_DELETE_CONDITIONS, [](ScreeningForm &) {},
                   [](ScreeningForm &f) { f.OnDeleteConditions(); }},
        ButtonCase{"ResetObjectives", IDC_RESET_OBJECTIVES, deleteFirstOfEach,
                   [](ScreeningForm &f) { f.OnResetObjectives(); }},
        ButtonCase{"ResetMeasures", IDC_RESET_MEASURES, deleteFirstOfEach,
                   [](ScreeningForm &f) { f.OnResetMeasures(); }},
        ButtonCase{"ResetConditions", IDC_RESET_CONDITIONS, deleteFirstOfEach,
                   [](ScreeningForm &f) { f.OnResetConditions(); }}),
    [](const ::testing::TestParamInfo<ButtonCase> &info) { return std::string(info.param.name); });

// Keys that the window takes and nothing acts on, wherever the focus is.
struct DeadKey {
    const char *name;
    Qt::Key key;
    // The modifiers held while the key is pressed.
    Qt::KeyboardModifiers modifiers;
};

class DeadKeyTest : public GuiTest, public ::testing::WithParamInterface<DeadKey>
{
protected:
    // Counts the presses of one key that reach a widget.
    struct PressCounter : QObject {
        Qt::Key key;
        int presses = 0;
        explicit PressCounter(Qt::Key k) : key(k) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == key)
                ++presses;
            return false;
        }
    };
};

TEST_P(DeadKeyTest, DoesNothingAnywhereInTheWindow)
{
    const DeadKey &k = GetParam();
    start();
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    // Selects a goal and then plants a marker on the clipboard, so a cut, copy or paste would have
    // something to act on and would show up as a change.
    clickItem(listWidget(FormList::Goals), 1);  // something selected for a cut or copy
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    const QString before = describe(form());

    // Two lists of different selection modes and one button. Each is tried with the focus on it.
    for (QWidget *target :
         {static_cast<QWidget *>(listWidget(FormList::Goals)), static_cast<QWidget *>(listWidget(FormList::Strategies)),
          static_cast<QWidget *>(view()->button(IDC_DELETE_GOALS))}) {
        target->setFocus();
        PressCounter counter(k.key);
        // The filter is put on the target alone and removed before the counter leaves scope at the
        // end of the pass. A count of 0 shows that no press of the key reached the widget.
        target->installEventFilter(&counter);
        QTest::keyClick(target, k.key, k.modifiers);
        target->removeEventFilter(&counter);
        EXPECT_EQ(counter.presses, 0) << target->objectName().toStdString();
    }
    // The form, the script log, the clipboard and the model's modified flag must all be exactly as
    // they were before the keys were sent.
    EXPECT_EQ(describe(form()), before);
    EXPECT_TRUE(script.log().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    EXPECT_FALSE(form().model().isModified());
}

INSTANTIATE_TEST_SUITE_P(EditAndPaneKeys, DeadKeyTest,
                         ::testing::Values(DeadKey{"CtrlX", Qt::Key_X, Qt::ControlModifier},
                                           DeadKey{"ShiftDelete", Qt::Key_Delete, Qt::ShiftModifier},
                                           DeadKey{"CtrlC", Qt::Key_C, Qt::ControlModifier},
                                           DeadKey{"CtrlInsert", Qt::Key_Insert, Qt::ControlModifier},
                                           DeadKey{"CtrlV", Qt::Key_V, Qt::ControlModifier},
                                           DeadKey{"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier},
                                           DeadKey{"F6", Qt::Key_F6, Qt::NoModifier},
                                           DeadKey{"ShiftF6", Qt::Key_F6, Qt::ShiftModifier}),
                         [](const ::testing::TestParamInfo<DeadKey> &info) { return std::string(info.param.name); });

}  // namespace

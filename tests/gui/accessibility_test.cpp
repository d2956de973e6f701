// The window as a screen reader meets it, read back through Qt's
// accessibility interfaces: the lists with their items, names and states,
// the labels, the buttons' names, the events that follow the user's actions,
// and the tooltips that show names too long for their box.

#include "guitestfixture.h"

#include "accessibilityrecorder.h"
#include "formlistwidget.h"
#include "formtemplate.h"
#include "formview.h"
#include "mainwindow.h"
#include "statictext.h"
#include "welcomedialog.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <functional>
#include <optional>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Which caption names which list: a caption of the form or a fixed text of
// the template.
struct ListCaption {
    FormList list;
    const char *identifier;
    const char *captionIdentifier;
    std::optional<FormText> caption;  // none: the template's text stays
    // Read only when caption is empty. Every entry of kListCaptions sets exactly one of caption
    // and templateCaption, and leaves the other empty or null.
    const char *templateCaption;
};

// Seven lists. The goals and the specific measures are named by a fixed template text. The other
// five take a form text, which changes as the selection moves, as the NameChanged events in the
// cases below show.
const ListCaption kListCaptions[] = {
    {FormList::Goals, "IDC_GOALS", "IDC_GOALS_CAPTION", std::nullopt, "Goals"},
    {FormList::Objectives, "IDC_OBJECTIVES", "IDC_OBJECTIVES_CAPTION", FormText::ObjectivesCaption, nullptr},
    {FormList::Measures, "IDC_MEASURES", "IDC_MEASURES_CAPTION", FormText::MeasuresCaption, nullptr},
    {FormList::SpecificMeasures, "IDC_SPECIFIC_MEASURES", "IDC_SPECIFIC_MEASURES_CAPTION", std::nullopt,
     "Specific Performance Measures"},
    {FormList::Conditions, "IDC_CONDITIONS", "IDC_CONDITIONS_CAPTION", FormText::ConditionsCaption, nullptr},
    {FormList::Strategies, "IDC_STRATEGIES", "IDC_STRATEGIES_CAPTION", FormText::StrategiesCaption, nullptr},
    {FormList::ContractTerms, "IDC_CONTRACT_TERMS", "IDC_CONTRACT_TERMS_CAPTION", FormText::ContractTermsCaption,
     nullptr},
};

// Each set flag adds a space and its name in a fixed order. A selectable, selected, focusable item
// gives " selectable selected focusable", and an empty state gives an empty string, so the line
// ends right after the closing quote.
QString stateMarks(QAccessible::State state)
{
    QString marks;
    if (state.selectable)
        marks += QStringLiteral(" selectable");
    if (state.selected)
        marks += QStringLiteral(" selected");
    if (state.focusable)
        marks += QStringLiteral(" focusable");
    if (state.focused)
        marks += QStringLiteral(" focused");
    if (state.multiSelectable)
        marks += QStringLiteral(" multiSelectable");
    return marks;
}

// One list as assistive technology reads it.
QString readList(FormListWidget *list)
{
    QAccessibleInterface *iface = accessible(list);
    // The list's line holds its object name, its role as an integer, its quoted name and its state
    // marks. expectedList writes the same format, so the two strings can be compared whole.
    QString text = QStringLiteral("%1 role %2 \"%3\"%4\n")
                       .arg(list->objectName())
                       .arg(int(iface->role()))
                       .arg(iface->text(QAccessible::Name), stateMarks(iface->state()));
    // Each item line prints the index the list reports for the child rather than the loop counter.
    // If child(i) and indexOfChild disagree, the line differs from expectedList, which prints i.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *item = iface->child(i);
        text += QStringLiteral("  %1 role %2 \"%3\"%4\n")
                    .arg(iface->indexOfChild(item))
                    .arg(int(item->role()))
                    .arg(item->text(QAccessible::Name), stateMarks(item->state()));
    }
    return text;
}

// The same list as the form holds it, in the same words.
QString expectedList(const ScreeningForm &form, const ListCaption &entry, bool hasFocus)
{
    const ListBox &box = form.list(entry.list);
    // The list itself is never selectable or selected, only focusable. It is focused when it has
    // the keyboard, and multi-selectable when its box allows several selected items.
    QAccessible::State listState;
    listState.focusable = true;
    listState.focused = hasFocus;
    listState.multiSelectable = box.selection() == ListBox::Selection::Multiple;
    const QString name = entry.caption ? form.text(*entry.caption) : QString::fromLatin1(entry.templateCaption);
    QString text = QStringLiteral("%1 role %2 \"%3\"%4\n")
                       .arg(QString::fromLatin1(entry.identifier))
                       .arg(int(QAccessible::List))
                       .arg(name, stateMarks(listState));
    for (int i = 0; i < box.GetCount(); ++i) {
        QAccessible::State itemState;
        itemState.selectable = true;
        itemState.selected = box.isSelected(i);
        itemState.focusable = true;
        // Only the caret item is focused, and only while its list has focus. In a list without
        // focus, every item reads as focusable but not focused.
        itemState.focused = hasFocus && box.caret() == i;
        QString shown = box.GetText(i);
        shown.chop(1);  // the line feed that ends every name
        text += QStringLiteral("  %1 role %2 \"%3\"%4\n")
                    .arg(i)
                    .arg(int(QAccessible::ListItem))
                    .arg(shown, stateMarks(itemState));
    }
    return text;
}

class AccessibilityTest : public GuiTest
{
protected:
    // Focus and the focused states follow the active window, so tests that check them start here.
    // The assertion records a fatal failure in this helper if the window does not become active.
    void startActive(const KnowledgeBaseFixture &kb = smallKnowledgeBase())
    {
        start(kb);
        frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    }

    // Every list as assistive technology reads it, beside the same from the
    // form.
    void expectTreeMatchesForm()
    {
        // The focus flag comes from the widget, so the expected text agrees with wherever the
        // keyboard actually is.
        for (const ListCaption &entry : kListCaptions) {
            FormListWidget *list = listWidget(entry.list);
            EXPECT_EQ(readList(list), expectedList(form(), entry, list->hasFocus()));
        }
        // Every static text in the view, including the captions and notes, must read as StaticText
        // with the very text it shows.
        for (StaticText *text : view()->findChildren<StaticText *>()) {
            QAccessibleInterface *iface = accessible(text);
            EXPECT_EQ(iface->role(), QAccessible::StaticText);
            EXPECT_EQ(iface->text(QAccessible::Name), text->text());
        }
    }

    // Collects accessibility events as strings. Tests clear it right before the action whose
    // events they compare, so events from startup or from earlier steps are left out.
    AccessibilityRecorder recorder;
};

// One thing the user does, and the events a screen reader hears of it.
struct UserActionCase {
    const char *name;
    std::function<void(FormView *)> act;
    // The expected events in the order they arrive, each naming its kind, the object and, for an
    // item, its index in brackets, then the name.
    QStringList events;
};

class UserActionTest : public AccessibilityTest, public ::testing::WithParamInterface<UserActionCase>
{
};

// The user's steps; each lets the events that it posted run, as the event
// loop does before the next step.
void click(FormListWidget *list, int position)
{
    // Clicks the centre of the item's rectangle in the viewport, which is where the list draws
    // that item.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->itemRect(position).center());
    QCoreApplication::processEvents();
}

void press(QWidget *widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    QCoreApplication::processEvents();
}

void focus(QWidget *widget)
{
    // Focus arrives with a tab reason, as if the user moved to the widget from the keyboard. The
    // first Focus event then names the list, and the next names its caret item.
    widget->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void push(FormView *view, int button)
{
    QTest::mouseClick(view->button(button), Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Undo or Redo from the Edit menu.
void editCommand(FormView *view, const char *command)
{
    // command is the action's object name, such as ID_EDIT_UNDO. The action is looked up in the
    // top-level window, which holds the menus.
    view->window()->findChild<QAction *>(QString::fromLatin1(command))->trigger();
    QCoreApplication::processEvents();
}

TEST_P(UserActionTest, TreeFollowsTheFormAndEventsTellWhatChanged)
{
    const UserActionCase &c = GetParam();
    startActive();
    // Events posted during startup are delivered before the first check and before the recorder is
    // cleared, so the case's events are only those its action causes.
    QCoreApplication::processEvents();
    expectTreeMatchesForm();
    recorder.clear();
    c.act(view());
    expectTreeMatchesForm();
    EXPECT_EQ(recorder.events(), c.events);
}

INSTANTIATE_TEST_SUITE_P(
    ClicksKeysAndButtons, UserActionTest,
    ::testing::Values(
        UserActionCase{"StartUp", [](FormView *) {}, {}},
        // The goals list has the keyboard from the start.
        UserActionCase{"ClickOnAGoal",
                       [](FormView *v) { click(v->listWidget(FormList::Goals), 1); },
                       {"SelectionAdd IDC_GOALS[1]: Goals 001", "Focus IDC_GOALS[1]: Goals 001"}},
        UserActionCase{"SecondClickOnAGoal",
                       [](FormView *v) {
                           click(v->listWidget(FormList::Goals), 1);
                           // Clicking a selected goal again removes it from the selection. Focus
                           // is already on that item, so no second Focus event follows.
                           click(v->listWidget(FormList::Goals), 1);
                       },
                       {"SelectionAdd IDC_GOALS[1]: Goals 001", "Focus IDC_GOALS[1]: Goals 001",
                        "SelectionRemove IDC_GOALS[1]: Goals 001"}},
        UserActionCase{"ArrowInTheObjectives",
                       [](FormView *v) {
                           focus(v->listWidget(FormList::Objectives));
                           // Down moves the caret from item 0 to item 1. The caption then names
                           // the caret's objective, and the list's own name follows it.
                           press(v->listWidget(FormList::Objectives), Qt::Key_Down);
                       },
                       {"Focus IDC_OBJECTIVES: Objectives:", "Focus IDC_OBJECTIVES[0]: Objectives 000",
                        "Focus IDC_OBJECTIVES[1]: Objectives 001",
                        "NameChanged IDC_OBJECTIVES_CAPTION: Objectives: System Performance",
                        "NameChanged IDC_OBJECTIVES: Objectives: System Performance"}},
        UserActionCase{"SpaceInTheConditions",
                       [](FormView *v) {
                           focus(v->listWidget(FormList::Conditions));
                           press(v->listWidget(FormList::Conditions), Qt::Key_Down);
                           // Space selects the caret item, after Down has moved the caret and
                           // changed the caption.
                           press(v->listWidget(FormList::Conditions), Qt::Key_Space);
                       },
                       {"Focus IDC_CONDITIONS: Org. Cond.:", "Focus IDC_CONDITIONS[0]: OrgConditions 000",
                        "Focus IDC_CONDITIONS[1]: OrgConditions 001",
                        "NameChanged IDC_CONDITIONS_CAPTION: Org. Cond.: In-House Contr. Adm. & Purchasing Proc.",
                        "NameChanged IDC_CONDITIONS: Org. Cond.: In-House Contr. Adm. & Purchasing Proc.",
                        "SelectionAdd IDC_CONDITIONS[1]: OrgConditions 001"}},
        // A single selection moves; the contract terms follow the strategy.
        UserActionCase{"ClickOnAStrategy",
                       [](FormView *v) { click(v->listWidget(FormList::Strategies), 1); },
                       {"Focus IDC_STRATEGIES: Strategies: *", "SelectionRemove IDC_STRATEGIES[0]: Strategies 000",
                        "SelectionAdd IDC_STRATEGIES[1]: Strategies 001", "Focus IDC_STRATEGIES[1]: Strategies 001",
                        "ObjectReorder IDC_CONTRACT_TERMS: Contr. Terms: Specification",
                        "NameChanged IDC_STRATEGIES_CAPTION: Strategies: Comprehensive Trans. Asset Magt.",
                        "NameChanged IDC_STRATEGIES: Strategies: Comprehensive Trans. Asset Magt.",
                        "NameChanged IDC_STRATEGIES_NOTE: "}},
        UserActionCase{"DeleteAMeasure",
                       [](FormView *v) {
                           click(v->listWidget(FormList::Measures), 0);
                           // Deleting rebuilds the measures and the specific measures, which are
                           // reported as ObjectReorder. The button's Focus event comes first
                           // because the click gives it focus.
                           push(v, IDC_DELETE_MEASURES);
                       },
                       {"Focus IDC_MEASURES: Perf. Measures: Preservation",
                        "SelectionAdd IDC_MEASURES[0]: PerfMeasures 000", "Focus IDC_MEASURES[0]: PerfMeasures 000",
                        "Focus IDC_DELETE_MEASURES: Delete selected performance measures",
                        "ObjectReorder IDC_MEASURES: Perf. Measures: Preservation",
                        "ObjectReorder IDC_SPECIFIC_MEASURES: Specific Performance Measures"}},
        // Deleting an objective rebuilds every list that depends on it;
        // the goals keep their items. Reset brings the objective back.
        UserActionCase{"DeleteAndResetAnObjective",
                       [](FormView *v) {
                           click(v->listWidget(FormList::Objectives), 0);
                           push(v, IDC_DELETE_OBJECTIVES);
                           // Reset rebuilds the three lists that deletion of an objective touches
                           // first. The conditions, strategies and contract terms are not rebuilt
                           // again.
                           push(v, IDC_RESET_OBJECTIVES);
                       },
                       {"Focus IDC_OBJECTIVES: Objectives:",
                        "SelectionAdd IDC_OBJECTIVES[0]: Objectives 000",
                        "NameChanged IDC_OBJECTIVES_CAPTION: Objectives: System Performance",
                        "NameChanged IDC_OBJECTIVES: Objectives: System Performance",
                        "Focus IDC_OBJECTIVES[0]: Objectives 000",
                        "Focus IDC_DELETE_OBJECTIVES: Delete selected objectives",
                        "ObjectReorder IDC_OBJECTIVES: Objectives: System Performance",
                        "ObjectReorder IDC_MEASURES: Perf. Measures: Preservation",
                        "ObjectReorder IDC_SPECIFIC_MEASURES: Specific Performance Measures",
                        "ObjectReorder IDC_CONDITIONS: Org. Cond.:",
                        "ObjectReorder IDC_STRATEGIES: Strategies: *",
                        "ObjectReorder IDC_CONTRACT_TERMS: Contr. Terms: Specification",
                        "NameChanged IDC_OBJECTIVES_CAPTION: Objectives:",
                        "NameChanged IDC_OBJECTIVES: Objectives:",
                        "NameChanged IDC_STRATEGIES_CAPTION: Strategies: Comprehensive Trans. Asset Magt.",
                        "NameChanged IDC_STRATEGIES: Strategies: Comprehensive Trans. Asset Magt.",
                        "NameChanged IDC_STRATEGIES_NOTE: ",
                        "Focus IDC_RESET_OBJECTIVES: Reset objectives",
                        "ObjectReorder IDC_OBJECTIVES: Objectives:",
                        "ObjectReorder IDC_MEASURES: Perf. Measures: Preservation",
                        "ObjectReorder IDC_SPECIFIC_MEASURES: Specific Performance Measures"}}),
    [](const ::testing::TestParamInfo<UserActionCase> &info) { return std::string(info.param.name); });

// Undo and Redo show the form through the same refresh of the view as any
// step: Redo raises exactly the events that the step raised, Undo those of
// the lists and captions that change back.
TEST_F(AccessibilityTest, UndoAndRedoRaiseTheEventsOfARefresh)
{
    startActive();
    FormView *v = view();
    click(v->listWidget(FormList::Objectives), 0);
    // The button takes focus before the recorder is cleared. Its Focus event then falls outside
    // step, and step holds only the refresh that Redo must repeat.
    focus(v->button(IDC_DELETE_OBJECTIVES));
    recorder.clear();
    push(v, IDC_DELETE_OBJECTIVES);
    const QStringList step = recorder.events();
    // With an empty step, the Redo comparison below would hold trivially.
    ASSERT_FALSE(step.isEmpty());

    recorder.clear();
    editCommand(v, "ID_EDIT_UNDO");
    expectTreeMatchesForm();
    // Undo rebuilds all six lists below the goals and restores the captions and note as they stood
    // before the deletion. The strategies show "*" again, and the note lists the selection.
    EXPECT_EQ(
        recorder.events(),
        (QStringList{
            "ObjectReorder IDC_OBJECTIVES: Objectives:", "ObjectReorder IDC_MEASURES: Perf. Measures: Preservation",
            "ObjectReorder IDC_SPECIFIC_MEASURES: Specific Performance Measures",
            "ObjectReorder IDC_CONDITIONS: Org. Cond.:",
            "ObjectReorder IDC_STRATEGIES: Strategies: Comprehensive Trans. Asset Magt.",
            "ObjectReorder IDC_CONTRACT_TERMS: Contr. Terms: Specification",
            "NameChanged IDC_OBJECTIVES_CAPTION: Objectives: System Performance",
            "NameChanged IDC_OBJECTIVES: Objectives: System Performance",
            "NameChanged IDC_STRATEGIES_CAPTION: Strategies: *", "NameChanged IDC_STRATEGIES: Strategies: *",
            "NameChanged IDC_STRATEGIES_NOTE: * : Comprehensive Trans. Asset Magt.; Critical Func. - "
            "Regional Scale"}));

    recorder.clear();
    editCommand(v, "ID_EDIT_REDO");
    expectTreeMatchesForm();
    // Redo must raise the step's events exactly, in the same order.
    EXPECT_EQ(recorder.events(), step);
}

// The names of an interface and its descendants, short of the items of
// lists, tables and trees.
void collectNames(QAccessibleInterface *iface, QStringList &names, int depth = 0)
{
    // The depth limit keeps a deep or looping tree from recursing without end. A null child is
    // skipped. A list, table or tree gives its own name but not those of its items.
    if (!iface || depth > 12)
        return;
    names << iface->text(QAccessible::Name);
    const QAccessible::Role role = iface->role();
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        collectNames(iface->child(i), names, depth + 1);
}

// Searches depth-first and returns the first match. A list, table or tree is returned if it has
// the wanted role, but its items are never searched.
QAccessibleInterface *findRole(QAccessibleInterface *iface, QAccessible::Role role, int depth = 0)
{
    if (!iface || depth > 12)
        return nullptr;
    if (iface->role() == role)
        return iface;
    if (iface->role() == QAccessible::List || iface->role() == QAccessible::Table || iface->role() == QAccessible::Tree)
        return nullptr;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *found = findRole(iface->child(i), role, depth + 1))
            return found;
    }
    return nullptr;
}

TEST_F(AccessibilityTest, TheKeyboardStartsOnTheFirstGoal)
{
    startActive();
    QCoreApplication::processEvents();
    QStringList focusEvents;
    for (const QString &event : recorder.events()) {
        if (event.startsWith(QStringLiteral("Focus ")))
            focusEvents << event;
    }
    // Guarantees that the last two focus events exist before mid takes them.
    ASSERT_GE(focusEvents.size(), 2);
    // Startup may raise earlier focus events. Only the last two, the goals list and then its first
    // item, say where the keyboard ends up.
    EXPECT_EQ(focusEvents.mid(focusEvents.size() - 2),
              (QStringList{"Focus IDC_GOALS: Goals", "Focus IDC_GOALS[0]: Goals 000"}));
    QAccessibleInterface *goals = accessible(listWidget(FormList::Goals));
    ASSERT_NE(goals->focusChild(), nullptr);
    EXPECT_EQ(goals->indexOfChild(goals->focusChild()), 0);
}

struct ButtonName {
    int button;
    const char *text;
    const char *name;
};

// Each button's visible text stays short, such as Delete, while its accessible name says which
// list it acts on.
TEST_F(AccessibilityTest, ButtonsKeepTheirTextsAndSayWhatTheyActOn)
{
    const ButtonName buttons[] = {
        {IDC_DELETE_GOALS, "Delete", "Delete selected goals"},
        {IDC_RESTART, "RESTART", "Restart screening"},
        {IDC_DELETE_OBJECTIVES, "Delete", "Delete selected objectives"},
        {IDC_RESET_OBJECTIVES, "Reset", "Reset objectives"},
        {IDC_DELETE_MEASURES, "Delete", "Delete selected performance measures"},
        {IDC_RESET_MEASURES, "Reset", "Reset performance measures"},
        {IDC_DELETE_CONDITIONS, "Delete", "Delete selected organizational conditions"},
        {IDC_RESET_CONDITIONS, "Reset", "Reset organizational conditions"},
    };
    start();
    for (const ButtonName &b : buttons) {
        QPushButton *button = view()->button(b.button);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(b.text));
        QAccessibleInterface *iface = accessible(button);
        EXPECT_EQ(iface->role(), QAccessible::Button) << b.name;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(b.name));
    }
}

TEST_F(AccessibilityTest, CaptionsAreTheLabelsOfTheirLists)
{
    start();
    for (const ListCaption &entry : kListCaptions) {
        QAccessibleInterface *list = accessible(listWidget(entry.list));
        QStringList labels;
        // Each list must be labelled by exactly one object, its caption, and the caption must
        // report the list back through the Labelled relation.
        for (const auto &[other, relation] : list->relations(QAccessible::Label))
            labels << other->object()->objectName();
        EXPECT_EQ(labels, QStringList{QString::fromLatin1(entry.captionIdentifier)}) << entry.identifier;

        auto *caption = view()->findChild<StaticText *>(QString::fromLatin1(entry.captionIdentifier));
        ASSERT_NE(caption, nullptr);
        QStringList labelled;
        for (const auto &[other, relation] : accessible(caption)->relations(QAccessible::Labelled))
            labelled << other->object()->objectName();
        EXPECT_EQ(labelled, QStringList{QString::fromLatin1(entry.identifier)});
    }
    // The arrows and the notes label nothing.
    for (const char *unrelated : {"IDC_ARROW_GOALS_OBJECTIVES", "IDC_MEASURES_NOTE", "IDC_STRATEGIES_NOTE"}) {
        auto *text = view()->findChild<StaticText *>(QString::fromLatin1(unrelated));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(accessible(text)->relations(QAccessible::Labelled).isEmpty()) << unrelated;
    }
}

// A list longer than its box: items lie where they are drawn, those scrolled
// out of the box are off screen, and a click where the interface says an
// item is selects that item.
TEST_F(AccessibilityTest, ItemsLieWhereTheyAreDrawn)
{
    startActive(everyMeasureListed());
    FormListWidget *measures = listWidget(FormList::Measures);
    QAccessibleInterface *list = accessible(measures);
    ASSERT_EQ(list->childCount(), kMeasureCount);
    const int rows = measures->visibleRows();
    // Guarantees that at least one item lies wholly below the partly shown row, so some items must
    // be off screen.
    ASSERT_LT(rows + 1, kMeasureCount);

    auto expectPlaces = [&] {
        const int top = measures->topIndex();
        for (int i = 0; i < kMeasureCount; ++i) {
            QAccessibleInterface *item = list->child(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(list->indexOfChild(item), i);
            EXPECT_EQ(item->parent(), list);
            const QRect drawn = measures->itemRect(i);
            // The interface reports screen coordinates, so the item's viewport rectangle is mapped
            // to global coordinates while keeping its size.
            EXPECT_EQ(item->rect(), QRect(measures->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
            // The row below the whole ones shows in part.
            if (i == top + rows)
                continue;
            const bool inView = i >= top && i < top + rows;
            EXPECT_EQ(item->state().offscreen, !inView) << i;
            if (inView) {
                // childAt takes screen coordinates. The centre of each fully shown item must
                // resolve to that item.
                EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item) << i;
            }
        }
    };
    expectPlaces();

    // A screen reader's click on the rectangle of the third item.
    const QRect third = list->child(2)->rect();
    // The global centre is mapped back into the viewport, as a screen reader clicking at that
    // rectangle would.
    QTest::mouseClick(measures->viewport(), Qt::LeftButton, Qt::NoModifier,
                      measures->viewport()->mapFromGlobal(third.center()));
    EXPECT_TRUE(form().list(FormList::Measures).isSelected(2));
    EXPECT_TRUE(list->child(2)->state().selected);
    EXPECT_TRUE(list->child(2)->state().focused);

    // End scrolls the list so that its top moves. The positions and off-screen states are then
    // checked again against the new top.
    press(measures, Qt::Key_End);
    ASSERT_GT(measures->topIndex(), 0);
    expectPlaces();
}

// The tooltip as a person reads it.
QString shownToolTip()
{
    const QString text = QToolTip::text();
    // A plain tooltip is returned as it is. Text that Qt would render as rich text is converted to
    // what the reader sees, so markup never counts as shown text.
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The events about the form's own controls.
QStringList formEvents(const QStringList &events)
{
    // Keeps only the events whose text contains " IDC_", which are those about the form's
    // controls. Events about other objects are dropped.
    return events.filter(QStringLiteral(" IDC_"));
}

struct ToolTipCase {
    const char *name;
    FormList list;
    int position;
    // Whether the item's text is wider than the list can show, checked against the measured width
    // before hovering.
    bool cut;
};

class ToolTipTest : public AccessibilityTest, public ::testing::WithParamInterface<ToolTipCase>
{
protected:
    static QString longName()
    {
        return QStringLiteral("A name far too long to be shown whole in the width of any list");
    }
};

// Hovering an item: its whole name when the list cuts it, nothing otherwise;
// the form is left as it was.
TEST_P(ToolTipTest, ShowsTheWholeNameOfACutItemOnly)
{
    const ToolTipCase &c = GetParam();
    KnowledgeBaseFixture kb = smallKnowledgeBase();
    // Goal 1 and specific measure 0 get names longer than any list, while goal 0 and strategy 0
    // keep their short names. This gives both cut and fitting cases.
    kb.name(Catalogue::Goals, 1) = longName();
    kb.name(Catalogue::SpecificMeasures, 0) = longName() + QStringLiteral(" too");
    startActive(kb);
    QToolTip::hideText();
    FormListWidget *list = listWidget(c.list);
    ASSERT_LT(c.position, list->listBox().GetCount());
    QString expected = list->listBox().GetText(c.position);
    expected.chop(1);
    // The case's cut flag must match the measured width, otherwise the hover checks below would
    // test the wrong premise.
    ASSERT_EQ(list->fontMetrics().horizontalAdvance(expected) > list->viewport()->width() - 2, c.cut);
    // The form is described before the hover, so that the comparison afterwards proves the hover
    // changed nothing.
    const QString before = describe(form());
    recorder.clear();

    const QPoint at = list->itemRect(c.position).center();
    // toolTipAt is asked directly, and then the same point is hovered through the real event path.
    EXPECT_EQ(list->toolTipAt(at), c.cut ? expected : QString());
    QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &hover);
    EXPECT_EQ(QToolTip::isVisible(), c.cut);
    if (c.cut) {
        EXPECT_EQ(shownToolTip(), expected);
    }
    // Hiding the tooltip keeps it from carrying over to the next case.
    QToolTip::hideText();

    EXPECT_EQ(describe(form()), before);
    EXPECT_EQ(formEvents(recorder.events()), QStringList());
    EXPECT_TRUE(script.log().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Hover, ToolTipTest,
                         ::testing::Values(ToolTipCase{"CutGoal", FormList::Goals, 1, true},
                                           ToolTipCase{"GoalThatFits", FormList::Goals, 0, false},
                                           ToolTipCase{"CutSpecificMeasure", FormList::SpecificMeasures, 0, true},
                                           ToolTipCase{"StrategyThatFits", FormList::Strategies, 0, false}),
                         [](const ::testing::TestParamInfo<ToolTipCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(AccessibilityTest, NoToolTipBelowTheLastItem)
{
    start();
    FormListWidget *goals = listWidget(FormList::Goals);
    // The rectangle one past the last item lies in the empty space below the items, where no
    // tooltip may come.
    EXPECT_EQ(goals->toolTipAt(goals->itemRect(goals->listBox().GetCount()).center()), QString());
}

struct StaticTextCase {
    const char *name;
    const char *text;
    const char *widthOf;  // the box is as wide as this text
    int lines;            // and as high as this many lines
    bool clipped;
};

class StaticTextToolTipTest : public AccessibilityTest, public ::testing::WithParamInterface<StaticTextCase>
{
};

TEST_P(StaticTextToolTipTest, ShowsTheWholeTextOfAClippedText)
{
    const StaticTextCase &c = GetParam();
    start();
    StaticText text(QString::fromLatin1(c.text), Qt::AlignLeft, view());
    // One extra pixel lets the widthOf text fit exactly on a line. The height gives room for the
    // stated number of font lines.
    text.resize(text.fontMetrics().horizontalAdvance(QString::fromLatin1(c.widthOf)) + 1,
                c.lines * text.fontMetrics().height());
    text.show();
    EXPECT_EQ(text.isClipped(), c.clipped);

    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), text.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&text, &hover);
    EXPECT_EQ(QToolTip::isVisible(), c.clipped);
    if (c.clipped) {
        EXPECT_EQ(shownToolTip(), QString::fromLatin1(c.text));
    }
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(
    Hover, StaticTextToolTipTest,
    ::testing::Values(StaticTextCase{"FitsOnOneLine", "Org. Cond.: Contractor", "Org. Cond.: Contractor", 1, false},
                      StaticTextCase{"WrapsIntoItsBox", "Org. Cond.: Work Location", "Org. Cond.: Work", 2, false},
                      StaticTextCase{"SecondLineCutOff", "Org. Cond.: Work Location", "Org. Cond.: Work", 1, true},
                      StaticTextCase{"WordWiderThanTheBox", "Perf. Measures: Mobility/Accessibility",
                                     "Perf. Measures:", 3, true},
                      StaticTextCase{"LooksLikeMarkup", "<b>Perf. Measures:</b> Safety", "<b>Perf.", 1, true}),
    [](const ::testing::TestParamInfo<StaticTextCase> &info) { return std::string(info.param.name); });

// Without the first key the style hides the focus rectangle, as desktops do
// until the keyboard is used; from the first key on it shows.
TEST_F(AccessibilityTest, FocusRectangleShowsFromTheFirstKey)
{
    startActive();
    FormListWidget *goals = listWidget(FormList::Goals);
    ASSERT_TRUE(goals->hasFocus());
    const QImage before = goals->grab().toImage();
    press(goals, Qt::Key_Home);  // at the top already: only the focus rectangle can change
    const QImage after = goals->grab().toImage();
    // The caret row in the widget's grab: itemRect is in viewport coordinates, so it is shifted by
    // the viewport's position.
    const QRect caretRow = goals->itemRect(goals->listBox().caret()).translated(goals->viewport()->pos());
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                // Any changed pixel outside the caret row means more than the focus rectangle
                // changed.
                EXPECT_TRUE(caretRow.contains(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(changed, 0);
}

TEST_F(AccessibilityTest, TheProjectMenuIsReachedFromTheKeyboard)
{
    startActive();
    QMenuBar *bar = frame()->menuBar();
    // Alt alone highlights the first menu; Down opens it.
    press(listWidget(FormList::Goals), Qt::Key_Alt);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("Project"));
    press(bar, Qt::Key_Down);
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("Project"));
    press(popup, Qt::Key_Escape);
    // The first Escape closes the popup, and the second leaves the menu bar.
    press(bar, Qt::Key_Escape);

    // Alt+H opens Help, and Left goes over to View, Edit, then to Project.
    listWidget(FormList::Goals)->setFocus();
    QTest::keyClick(listWidget(FormList::Goals), Qt::Key_H, Qt::AltModifier);
    QCoreApplication::processEvents();
    popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("Help"));
    // The menus run Project, Edit, View, Help, so Left from Help visits View, Edit and then
    // Project.
    for (const char *menu : {"View", "Edit", "Project"}) {
        press(popup, Qt::Key_Left);
        popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objectName(), QString::fromLatin1(menu));
    }
    press(popup, Qt::Key_Escape);
    press(bar, Qt::Key_Escape);

    // Alt+E opens Edit.
    listWidget(FormList::Goals)->setFocus();
    QTest::keyClick(listWidget(FormList::Goals), Qt::Key_E, Qt::AltModifier);
    QCoreApplication::processEvents();
    popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("Edit"));
    press(popup, Qt::Key_Escape);
}

TEST_F(AccessibilityTest, MenusExposeTheirItems)
{
    start();
    QAccessibleInterface *bar = accessible(frame()->menuBar());
    ASSERT_EQ(bar->role(), QAccessible::MenuBar);
    QStringList menus;
    for (int i = 0; i < bar->childCount(); ++i)
        menus << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(menus, (QStringList{"Project", "Edit", "View", "Help"}));

    const auto itemsOf = [this](const char *menu) {
        QStringList items;
        QAccessibleInterface *iface = accessible(frame()->findChild<QMenu *>(QString::fromLatin1(menu)));
        EXPECT_EQ(iface->role(), QAccessible::PopupMenu) << menu;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *item = iface->child(i);
            const QString name = item->text(QAccessible::Name);
            // Only named items get " (disabled)". Separators have no name and stay empty strings,
            // whatever their state.
            items << name + (item->state().disabled && !name.isEmpty() ? QStringLiteral(" (disabled)") : QString());
        }
        return items;
    };
    EXPECT_EQ(itemsOf("Project"), (QStringList{"New Project", "Open Project", "Save Project", "Recent Projects",
                                               "Generate Project Report (Level 1)", "Generate Project Report (Level 2)",
                                               "Explain Suggestions...", "", "Print Report...", "Print Preview...",
                                               "Export Report as PDF...", "Export Report as HTML...", "", "Exit"}));
    EXPECT_EQ(itemsOf("Edit"), (QStringList{"Undo (disabled)", "Redo (disabled)"}));

    // The items say what they take back or do again, and which key does it.
    QTest::mouseClick(listWidget(FormList::Goals)->viewport(), Qt::LeftButton, Qt::NoModifier,
                      listWidget(FormList::Goals)->itemRect(0).center());
    // Deleting a selected goal makes an undo step, so the Edit items then name it.
    QTest::mouseClick(view()->button(IDC_DELETE_GOALS), Qt::LeftButton);
    EXPECT_EQ(itemsOf("Edit"), (QStringList{"Undo Delete Goals", "Redo (disabled)"}));
    QAccessibleInterface *undo = accessible(frame()->findChild<QMenu *>(QStringLiteral("Edit")))->child(0);
    EXPECT_EQ(undo->role(), QAccessible::MenuItem);
    // The Undo item must offer the platform's first Undo key binding, in its native text.
    EXPECT_EQ(undo->text(QAccessible::Accelerator),
              QKeySequence::keyBindings(QKeySequence::Undo).value(0).toString(QKeySequence::NativeText));
    frame()->command(QStringLiteral("ID_EDIT_UNDO"))->trigger();
    EXPECT_EQ(itemsOf("Edit"), (QStringList{"Undo (disabled)", "Redo Delete Goals"}));
}

TEST_F(AccessibilityTest, MessageBoxesAndFileDialogsExposeThemselves)
{
    start();
    QStringList noticeNames;
    QAccessible::Role noticeRole = QAccessible::NoRole;
    QAccessibleInterface *fileName = nullptr;
    QStringList fileDialogNames;
    // Runs for each dialog the application opens. It shows the dialog before reading its tree and
    // hides it after.
    script.inspect = [&](QDialog &dialog) {
        dialog.show();
        QAccessibleInterface *iface = accessible(&dialog);
        if (qobject_cast<QMessageBox *>(&dialog)) {
            noticeRole = iface->role();
            collectNames(iface, noticeNames);
        } else if (qobject_cast<QFileDialog *>(&dialog)) {
            collectNames(iface, fileDialogNames);
            // The file name field is the first editable text found. It must take focus so that the
            // user can type a name.
            fileName = findRole(iface, QAccessible::EditableText);
            EXPECT_NE(fileName, nullptr);
            if (fileName) {
                EXPECT_TRUE(fileName->state().focusable);
            }
        }
        dialog.hide();
    };
    QTest::mouseClick(view()->button(IDC_DELETE_GOALS), Qt::LeftButton);  // nothing selected: a notice
    frame()->command(QStringLiteral("ID_FILE_SAVE"))->trigger();          // the save dialog, cancelled

    EXPECT_EQ(noticeRole, QAccessible::AlertMessage);
    EXPECT_TRUE(noticeNames.contains(QStringLiteral("Quendrel")));
    EXPECT_TRUE(noticeNames.contains(QStringLiteral("No goals selected.")));
    EXPECT_TRUE(noticeNames.contains(QStringLiteral("OK")));
    EXPECT_TRUE(fileDialogNames.contains(QStringLiteral("Save")));
    EXPECT_TRUE(fileDialogNames.contains(QStringLiteral("Cancel")));
}

struct WelcomeCase {
    const char *name;
    bool logo;
    const char *description;
};

class WelcomeAccessibilityTest : public AccessibilityTest, public ::testing::WithParamInterface<WelcomeCase>
{
};

TEST_P(WelcomeAccessibilityTest, TextsAreLabelsAndTheLogoIsDescribed)
{
    const WelcomeCase &c = GetParam();
    // The logo is written into the test's folder before start, because the welcome dialog reads it
    // when it opens.
    if (c.logo) {
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(Qt::darkCyan);
        ASSERT_TRUE(logo.save(path(QStringLiteral("logo.bmp")), "BMP"));
    }
    QStringList texts;
    QString logoName;
    QString logoDescription;
    script.inspect = [&](QDialog &dialog) {
        auto *intro = qobject_cast<WelcomeDialog *>(&dialog);
        if (!intro)
            return;
        QAccessibleInterface *logo = accessible(intro->logo());
        logoName = logo->text(QAccessible::Name);
        logoDescription = logo->text(QAccessible::Description);
        for (StaticText *text : intro->findChildren<StaticText *>()) {
            QAccessibleInterface *iface = accessible(text);
            EXPECT_EQ(iface->role(), QAccessible::StaticText);
            EXPECT_EQ(iface->parent(), accessible(intro));
            texts << iface->text(QAccessible::Name);
        }
    };
    start();
    EXPECT_EQ(logoName, QStringLiteral("Logo"));
    EXPECT_EQ(logoDescription, QString::fromLatin1(c.description));
    // Sorting makes the comparison independent of the order in which findChildren returns the
    // texts.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"This system allows decision-makers to explore an array of goals, objectives, "
                                  "performance measures, and organizational conditions in order to identify "
                                  "maintenance contracts to implement",
                                  "Welcome to the Transportation Asset Management System",
                                  "within a three-tier (comprehensive, regional, and specific) asset management "
                                  "structure."}));
}

INSTANTIATE_TEST_SUITE_P(
    WithAndWithoutLogo, WelcomeAccessibilityTest,
    ::testing::Values(WelcomeCase{"Logo", true, "The welcome picture, read from logo.bmp"},
                      WelcomeCase{"NoLogo", false, "No picture: logo.bmp is missing or unreadable"}),
    [](const ::testing::TestParamInfo<WelcomeCase> &info) { return std::string(info.param.name); });

TEST_F(AccessibilityTest, AboutTextsAreLabels)
{
    start();
    QStringList names;
    script.inspect = [&](QDialog &dialog) {
        QAccessibleInterface *iface = accessible(&dialog);
        // Only the dialog's direct children are read, each as its role number and its name.
        for (int i = 0; i < iface->childCount(); ++i)
            names << QStringLiteral("%1 %2")
                         .arg(int(iface->child(i)->role()))
                         .arg(iface->child(i)->text(QAccessible::Name));
    };
    frame()->command(QStringLiteral("ID_APP_ABOUT"))->trigger();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("%1 Quendrel icon").arg(int(QAccessible::Graphic)),
                           QStringLiteral("%1 Asset Management, Version 1.0").arg(int(QAccessible::StaticText)),
                           QStringLiteral("%1 Transportation asset screening tool").arg(int(QAccessible::StaticText)),
                           QStringLiteral("%1 OK").arg(int(QAccessible::Button))}));
}

}  // namespace

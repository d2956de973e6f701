// The "Why?" window: opened from the View menu beside the form without taking
// the keyboard, following the form's strategy through clicks, steps, Undo and
// Redo, saying for every strategy what quendrel-report --explain says for the
// same state, read by assistive technology and reached by the keyboard, its
// picture copied and saved, its place remembered.

#include "guitestfixture.h"

#include "accessibilityrecorder.h"
#include "chainpicture.h"
#include "explanationtreewidget.h"
#include "formlistwidget.h"
#include "formtemplate.h"
#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "reports/explanationchain.h"
#include "reports/explanationlines.h"
#include "reports/explanationnode.h"
#include "reports/suggestionexplanation.h"
#include "screeninghistory.h"
#include "toolrun.h"
#include "whywindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <random>
#include <set>

namespace {

using Column = ExplanationChain::Column;

// One line of the window's tree, as its item holds it.
struct TreeLine {
    // Zero for a top-level item and one more for each level below it; texts() indents by two
    // spaces per level.
    int depth;
    QString text;
    // Read from the item's data roles; named() takes an index below zero as a line that names no
    // catalogue item.
    int catalogue;
    int index;
    int standing;
    // A SuggestionExplanation::Reason as an int; expectSameAsTheTool keeps only lines whose reason
    // is zero or more, so lines that give no reason must hold a negative value here.
    int reason;
};

// Walks depth first, each item before its children, so the lines come out in the order the tree
// reads from top to bottom: a strategy item with one child "Suggested." gives {0, "Strategy: …"}
// then {1, "Suggested."}.
void collect(const QTreeWidgetItem *item, int depth, std::vector<TreeLine> &lines)
{
    // Only column 0 is read, both for the text and for every role.
    lines.push_back({depth, item->text(0), item->data(0, ExplanationTreeWidget::CatalogueRole).toInt(),
                     item->data(0, ExplanationTreeWidget::IndexRole).toInt(),
                     item->data(0, ExplanationTreeWidget::StandingRole).toInt(),
                     item->data(0, ExplanationTreeWidget::ReasonRole).toInt()});
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), depth + 1, lines);
}

// Every top-level item in turn, each with all its descendants, at depth 0.
std::vector<TreeLine> treeLines(const QTreeWidget *tree)
{
    std::vector<TreeLine> lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        collect(tree->topLevelItem(i), 0, lines);
    return lines;
}

// Puts back the indentation the tree shows by depth, so lines can be compared with the expected
// texts: depth 2 and "x" give "    x", and the deleted-goal line checked below, with eight spaces,
// sits at depth 4.
QStringList texts(const std::vector<TreeLine> &lines)
{
    QStringList list;
    for (const TreeLine &line : lines)
        list << QString(2 * line.depth, QLatin1Char(' ')) + line.text;
    return list;
}

// The indices of the lines that name an item of the catalogue.
std::vector<int> named(const std::vector<TreeLine> &lines, Catalogue c)
{
    // Kept in tree order with repeats, since the result is compared element by element with the
    // tool's JSON arrays.
    std::vector<int> indices;
    for (const TreeLine &line : lines) {
        // Depth 0 is the strategy's own line, which names the strategy itself and not a linked
        // item.
        if (line.index >= 0 && line.catalogue == static_cast<int>(c) && line.depth > 0)
            indices.push_back(line.index);
    }
    return indices;
}

std::vector<int> ints(const QJsonValue &value)
{
    // A JSON entry that is not a number becomes -1 instead of 0, so it cannot pass for item 0 in a
    // comparison.
    std::vector<int> list;
    for (const QJsonValue &v : value.toArray())
        list.push_back(v.toInt(-1));
    return list;
}

// Turns a reason into the key the tool writes in its JSON "reasons" array.
const char *reasonKey(int reason)
{
    using Reason = SuggestionExplanation::Reason;
    switch (static_cast<Reason>(reason)) {
    case Reason::NotInKnowledgeBase:
        return "notInKnowledgeBase";
    case Reason::NoGoalReachesObjectives:
        return "noGoalReachesObjectives";
    case Reason::NoConditionLinks:
        return "noConditionLinks";
    case Reason::NameTaken:
        return "nameTaken";
    }
    // Any value outside the four cases gives "?", which matches no key, so an unknown reason fails
    // the comparison rather than passing unnoticed.
    return "?";
}

// The strategies' parts of the explanation's text, each as its lines read in
// a tree: without the text's indentation and bullets.
std::vector<QStringList> strategySections(const QByteArray &text)
{
    // Splits on '\n' alone; a trailing '\r' is cut from each line below, so text with CRLF line
    // ends reads the same.
    const QList<QByteArray> parts = text.split('\n');
    std::vector<QStringList> sections;
    // A section runs from a line that starts with ExplanationLines::kStrategy up to the next empty
    // line; lines before the first heading and between sections are skipped.
    bool inSection = false;
    for (QByteArray line : parts) {
        line.chop(line.endsWith('\r') ? 1 : 0);
        // The heading is set before the inSection check, so the heading line itself becomes the
        // section's first line, matching the tree's top-level line.
        if (line.startsWith(ExplanationLines::kStrategy)) {
            sections.emplace_back();
            inSection = true;
        } else if (line.isEmpty()) {
            inSection = false;
        }
        if (!inSection)
            continue;
        QString shown = QString::fromLatin1(line);
        // Every leading space goes, then at most one "- " bullet: "    - Goals 001" becomes "Goals
        // 001", matching the bare text the tree items hold.
        while (shown.startsWith(QLatin1Char(' ')))
            shown.remove(0, 1);
        if (shown.startsWith(QLatin1String("- ")))
            shown.remove(0, 2);
        // Reached only while inSection is true, which needs a heading first, so back() always has
        // a section.
        sections.back() << shown;
    }
    return sections;
}

// Runs the program through GuiTest and reaches the "Why?" window through its menu item, its keys
// and its own strategy list.
class WhyWindowTest : public GuiTest
{
protected:
    // Each test starts with the window's place unknown, and leaves none.
    WhyWindowTest() { QSettings().remove(QStringLiteral("whyWindow")); }
    // Removing the group in both places keeps a place saved by one test from moving the window in
    // the next.
    ~WhyWindowTest() override { QSettings().remove(QStringLiteral("whyWindow")); }

    // Defaults to the small generated knowledge base, whose names read "Strategies 000", "Goals
    // 001" and so on.
    void startActive(const KnowledgeBaseFixture &kb = smallKnowledgeBase())
    {
        start(kb);
        activate();
    }

    // Copies the three bundled data files from the source tree into the test's folder, then starts
    // on that folder as it is.
    void startBundled()
    {
        for (const char *name : {"paras.txt", "matrices.txt", "logo.bmp"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDREL_SOURCE_DIR "/data/") + QLatin1String(name),
                                    path(QLatin1String(name))));
        startAsIs();
        activate();
    }

    // Key events in the tests below go to the active window, so each start waits until the form
    // really is active.
    void activate()
    {
        frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    }

    QAction *whyItem() const { return frame()->command(QStringLiteral("ID_VIEW_WHY")); }

    // Opening goes through the menu action, as a user would, and then checks that the form stays
    // active.
    WhyWindow *openWhy()
    {
        whyItem()->trigger();
        QCoreApplication::processEvents();
        // The form keeps the keyboard.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame(); }, 2000));
        // A short pause so events posted by the opening are handled before the test reads the
        // window.
        QTest::qWait(20);
        return frame()->whyWindow();
    }

    // The user picks a strategy in the window's own list.
    void choose(WhyWindow *why, int strategy)
    {
        // Rows are ordered suggested first, so a row number is not the strategy's number; each
        // row's Qt::UserRole holds the number to match.
        QListWidget *list = why->strategyList();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toInt() == strategy) {
                // Changing the current row is how the window learns of a user's pick; the tests
                // then expect shownStrategy() to be this number.
                list->setCurrentRow(row);
                return;
            }
        }
        // A non-fatal failure: the test goes on with whatever the window showed before.
        ADD_FAILURE() << "strategy " << strategy << " is not in the window's list";
    }

    // What the window should show for the strategy, made straight from the
    // model the form holds now.
    ExplanationNode expectedTree(int strategy) const
    {
        // Indexes strategies() by the strategy's number, so it relies on one entry per strategy in
        // catalogue order; the result is compared with the tree's own ExplanationNode.
        return ExplanationNode::of(SuggestionExplanation(form().model()).strategies()[static_cast<size_t>(strategy)]);
    }

    // The tree's lines with their indentation, as a user would read them.
    QStringList treeTexts(WhyWindow *why) const { return texts(treeLines(why->tree())); }

    void clickItem(FormList l, int position)
    {
        FormListWidget *list = listWidget(l);
        // A real mouse click on the item's centre, so the form's focus and selection handling run
        // as for a user, unlike SetSel on the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->itemRect(position).center());
    }
};

// --- the menu item and the window -------------------------------------------

TEST_F(WhyWindowTest, OpensFromTheViewMenuWithoutTakingTheKeyboardAndClosingUnchecksIt)
{
    // The small knowledge base, with the form active and the window not yet open.
    startActive();
    auto *menu = frame()->findChild<QMenu *>(QStringLiteral("View"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("&View"));
    QStringList items;
    // After the zoom's items and a separator.
    for (QAction *item : menu->actions())
        items << item->text() + QLatin1Char('\t') + item->shortcut().toString();
    ASSERT_GE(items.size(), 2);
    // The last three actions of the View menu: the separator, whose text and shortcut are both
    // empty and so reads "\t", then the two Why items with their shortcuts.
    EXPECT_EQ(items.mid(items.size() - 3), (QStringList{QStringLiteral("\t"), QStringLiteral("&Why?\tCtrl+Shift+W"),
                                                        QStringLiteral("&Go to Why?\tF7")}));
    // Checkable, and unchecked while the window is closed; the lines below check that it follows
    // the window's visibility both ways.
    EXPECT_TRUE(whyItem()->isCheckable());
    EXPECT_FALSE(whyItem()->isChecked());
    // Alt+V opens the menu from the form.
    listWidget(FormList::Goals)->setFocus();
    QTest::keyClick(listWidget(FormList::Goals), Qt::Key_V, Qt::AltModifier);
    QCoreApplication::processEvents();
    // The menu opened from the keyboard is the popup now shown; Escape closes it before the next
    // shortcut is sent.
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    QCoreApplication::processEvents();

    listWidget(FormList::Goals)->setFocus();
    // Ctrl+Shift+W is sent to the goals list, so the shortcut must work while the form has the
    // focus.
    QTest::keyClick(listWidget(FormList::Goals), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    WhyWindow *why = frame()->whyWindow();
    ASSERT_TRUE(why->isVisible());
    EXPECT_TRUE(why->isWindow());
    EXPECT_EQ(why->windowTitle(), QStringLiteral("Why?"));
    EXPECT_TRUE(whyItem()->isChecked());
    // Whether or not the window system activates a window as it comes up.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame(); }, 2000));
    // A further wait after the form is seen active, so a window system that activates the new
    // window late is still caught by the check below.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), frame());
    // The keyboard stays in the list it was in before the shortcut.
    EXPECT_EQ(QApplication::focusWidget(), listWidget(FormList::Goals));
    // It lies on the screen, and beside the form where the screen has room.
    const QRect available = frame()->screen()->availableGeometry();
    // The whole frame, title bar included, lies in the screen's available area.
    EXPECT_TRUE(available.contains(why->frameGeometry()))
        << why->frameGeometry().x() << "," << why->frameGeometry().y();

    why->close();
    EXPECT_FALSE(why->isVisible());
    EXPECT_FALSE(whyItem()->isChecked());
    // Triggering the item again toggles the window: shown, then hidden.
    whyItem()->trigger();
    EXPECT_TRUE(why->isVisible());
    whyItem()->trigger();
    EXPECT_FALSE(why->isVisible());
    // The fixture's script logs the dialogs and notices shown; none came up during the test.
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join(QLatin1Char('\n')).toStdString();
}

// One placement: the form's frame, the screen's work area, the window's wanted size and the
// geometry placeBeside must give for them.
struct PlacementCase {
    const char *name;
    QRect frame;
    QRect workArea;
    QSize size;
    QRect expected;
};

// Traced through the rows: a frame ending at x 1175 leaves room, so x 1176; a frame at 1000 wide
// 900 leaves none on the right but 1000 − 760 = 240 on the left; with room on neither side the
// window sits against the work area's right edge, 1920 − 760 = 1160 or 1366 − 760 = 606; a y that
// would end past 1040 moves up to 1040 − 640 = 400; y −20 becomes the work area's 0; a height of
// 640 in a 614-high area shrinks to 614.
const PlacementCase kPlacementCases[] = {
    {"room_on_the_right", QRect(0, 0, 1176, 740), QRect(0, 0, 1920, 1040), QSize(700, 640), QRect(1176, 0, 700, 640)},
    {"no_room_at_the_right_edge", QRect(375, 150, 1176, 740), QRect(0, 0, 1920, 1040), QSize(760, 640),
     QRect(1160, 150, 760, 640)},
    {"room_on_the_left_only", QRect(1000, 100, 900, 700), QRect(0, 0, 1920, 1040), QSize(760, 640),
     QRect(240, 100, 760, 640)},
    {"below_the_work_area_moved_up", QRect(0, 700, 800, 300), QRect(0, 0, 1920, 1040), QSize(760, 640),
     QRect(800, 400, 760, 640)},
    {"work_area_with_a_task_bar_on_the_left", QRect(40, -20, 1176, 740), QRect(48, 0, 1318, 728), QSize(760, 640),
     QRect(606, 0, 760, 640)},
    {"larger_than_the_work_area", QRect(0, 0, 1093, 614), QRect(0, 0, 1093, 614), QSize(760, 640),
     QRect(333, 0, 760, 614)},
};

// Parameterized over kPlacementCases; placeBeside is a static function, so no window is made.
class WhyPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(WhyPlacement, BesideTheFrameInsideTheWorkArea)
{
    const PlacementCase &c = GetParam();
    // QRect's equality compares position and size together.
    EXPECT_EQ(WhyWindow::placeBeside(c.frame, c.workArea, c.size), c.expected);
}

// Each case's name becomes the test's name, so a failure names the situation.
INSTANTIATE_TEST_SUITE_P(Cases, WhyPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WhyWindowTest, PlaceAndSizeAreKeptForTheNextRun)
{
    startActive();
    WhyWindow *why = openWhy();
    // Set directly; the geometry read back after event processing is what is compared, in case the
    // window system adjusted it.
    why->setGeometry(QRect(120, 90, 640, 520));
    QCoreApplication::processEvents();
    const QRect placed = why->geometry();
    why->close();

    // The next run puts it where it was.
    start();
    activate();
    EXPECT_EQ(openWhy()->geometry(), placed);
}

TEST_F(WhyWindowTest, UnreadableSettingsPutItBesideTheFormAgain)
{
    {
        QSettings settings;
        // Values that cannot be read back as a geometry or as the window's parts; the program must
        // ignore them rather than use them.
        settings.setValue(QStringLiteral("whyWindow/geometry"), QByteArray("not a geometry"));
        settings.setValue(QStringLiteral("whyWindow/parts"), QByteArray("\x01\x02"));
    }
    startActive();
    WhyWindow *why = openWhy();
    EXPECT_TRUE(why->isVisible());
    EXPECT_TRUE(frame()->screen()->availableGeometry().contains(why->frameGeometry()));
    // The tree and the picture both still get room in the window.
    EXPECT_GT(why->tree()->height(), 0);
    EXPECT_GT(why->picture()->height(), 0);
}

// Without a knowledge base the program starts with empty lists after the
// loaders' messages; the window still opens and says why nothing is
// suggested.
TEST_F(WhyWindowTest, OpensOnAKnowledgeBaseThatFailedToLoad)
{
    // No data files were copied, so the loaders find nothing.
    startAsIs();
    activate();
    EXPECT_FALSE(
        startupLog.filter(QStringLiteral("notice: ") + QString::fromLatin1(Messages::kParametersNotFound)).isEmpty())
        << startupLog.join(QLatin1Char('\n')).toStdString();
    WhyWindow *why = openWhy();
    // The list still holds kStrategyCount rows even with nothing loaded.
    ASSERT_EQ(why->strategyList()->count(), kStrategyCount);
    EXPECT_TRUE(why->strategyList()->item(0)->text().startsWith(QStringLiteral("Not suggested: ")));
    const QStringList lines = treeTexts(why);
    // The strategy's name is empty, so the heading ends after "Strategy: ".
    EXPECT_EQ(lines.value(0), QStringLiteral("Strategy: "));
    EXPECT_EQ(lines.value(2), QStringLiteral("    The knowledge base itself links it to no objective and to no "
                                             "organizational condition."));
    // The picture crosses out the strategy's box.
    EXPECT_TRUE(why->picture()->chain().boxes(Column::Strategy).front().gone);
    EXPECT_TRUE(script.log().isEmpty()) << script.log().join(QLatin1Char('\n')).toStdString();
}

// --- following the form ------------------------------------------------------

TEST_F(WhyWindowTest, FollowsTheStrategyInFocusThroughDeleteUndoAndRedo)
{
    startActive();
    WhyWindow *why = openWhy();
    // The form's strategies list selects its first item at start-up.
    EXPECT_EQ(why->shownStrategy(), 0);
    EXPECT_EQ(why->tree()->topLevelItem(0)->text(0), QStringLiteral("Strategy: Strategies 000"));

    clickItem(FormList::Strategies, 1);
    EXPECT_EQ(why->shownStrategy(), 1);
    EXPECT_EQ(why->tree()->tree(), expectedTree(1));
    EXPECT_EQ(why->strategyList()->currentItem()->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(why->strategyList()->currentItem()->text(), QStringLiteral("Suggested: Strategies 001"));
    const QStringList suggested = treeTexts(why);
    // The tree's second line sits at depth 1 and reads as ExplanationLines::kSuggested without its
    // surrounding whitespace.
    EXPECT_EQ(suggested.value(1), QStringLiteral("  ") + QString::fromLatin1(ExplanationLines::kSuggested).trimmed());

    // Goals 0 and 1 carry strategy 1: deleted, it drops out, and stays shown
    // with the reason, within the same event.
    clickItem(FormList::Goals, 0);
    clickItem(FormList::Goals, 1);
    QTest::mouseClick(view()->button(IDC_DELETE_GOALS), Qt::LeftButton);
    // Checked right after the click with no event processing in between, so the window must update
    // within the delete itself.
    EXPECT_EQ(why->shownStrategy(), 1);
    EXPECT_EQ(why->tree()->tree(), expectedTree(1));
    const QStringList dropped = treeTexts(why);
    // The same strategy stays shown, now with the reason it dropped out.
    EXPECT_EQ(dropped.value(1), QStringLiteral("  Not suggested, because:"));
    EXPECT_TRUE(
        dropped.contains(QStringLiteral("        linked in the knowledge base by Goal, now deleted: Goals 001")))
        << dropped.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(why->strategyList()->currentItem()->text(), QStringLiteral("Not suggested: Strategies 001"));
    EXPECT_TRUE(why->picture()->chain().boxes(Column::Strategy).front().gone);

    frame()->command(QStringLiteral("ID_EDIT_UNDO"))->trigger();
    // Undo must give back, line for line, the tree shown before the delete.
    EXPECT_EQ(treeTexts(why), suggested);
    EXPECT_FALSE(why->picture()->chain().boxes(Column::Strategy).front().gone);
    frame()->command(QStringLiteral("ID_EDIT_REDO"))->trigger();
    EXPECT_EQ(treeTexts(why), dropped);

    // RESTART brings it back; the window keeps the strategy it shows.
    script.no();
    // After RESTART the tree reads again as before the delete, and the shown strategy is
    // unchanged.
    QTest::mouseClick(view()->button(IDC_RESTART), Qt::LeftButton);
    EXPECT_EQ(treeTexts(why), suggested);

    // Its own list reaches a strategy the form does not list, and the next
    // click in the form's strategies list takes it back.
    choose(why, 7);
    EXPECT_EQ(why->shownStrategy(), 7);
    EXPECT_EQ(why->tree()->topLevelItem(0)->text(0), QStringLiteral("Strategy: Strategies 007"));
    EXPECT_EQ(why->tree()->tree(), expectedTree(7));
    clickItem(FormList::Strategies, 0);
    EXPECT_EQ(why->shownStrategy(), 0);
    // Tabbing to the form's strategies list shows its strategy too.
    listWidget(FormList::Goals)->setFocus(Qt::TabFocusReason);
    choose(why, 7);
    listWidget(FormList::Strategies)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(why->shownStrategy(), 0);
}

// The window repaints after a step only what changed, in the picture and in
// the tree: what it then shows must be, pixel for pixel, what painting it
// whole shows.
TEST_F(WhyWindowTest, ShowsAfterEveryStepWhatPaintingItWholeShows)
{
    // The bundled knowledge base, whose long names give the picture and the tree much to repaint.
    startBundled();
    WhyWindow *why = openWhy();
    const auto shownAsPaintedWhole = [why](const std::string &step) {
        SCOPED_TRACE(step);
        QTest::qWait(50);
        // The window's image as the screen holds it: its repaints since
        // it opened, against one fresh paint of the whole of it.
        const QImage onScreen = why->screen()->grabWindow(why->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // grab() paints the whole widget afresh into a pixmap; both images go to RGB32 so that
        // only pixels are compared.
        const QImage whole = why->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // An ASSERT inside the lambda ends only the lambda, so the steps that follow still run.
        ASSERT_EQ(onScreen.size(), whole.size());
        EXPECT_TRUE(onScreen == whole);
    };
    shownAsPaintedWhole("opened");
    const auto push = [this](int button) { view()->button(button)->click(); };
    // Selects up to count items from the top, fewer when the list is shorter.
    const auto selectFirst = [this](FormList l, int count) {
        for (int i = 0; i < count && i < form().list(l).GetCount(); ++i)
            form().list(l).SetSel(i, true);
    };
    // Each step's name is traced on a failure, so a mismatch names the step after which it
    // appeared.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"a strategy in the window's list", [&] { choose(why, 3); }},
        {"three goals deleted",
         [&] {
             selectFirst(FormList::Goals, 3);
             push(IDC_DELETE_GOALS);
         }},
        {"conditions deleted",
         [&] {
             selectFirst(FormList::Conditions, 4);
             push(IDC_DELETE_CONDITIONS);
         }},
        {"another strategy", [&] { choose(why, 0); }},
        {"measures deleted",
         [&] {
             selectFirst(FormList::Measures, 5);
             push(IDC_DELETE_MEASURES);
         }},
        {"undone", [&] { frame()->command(QStringLiteral("ID_EDIT_UNDO"))->trigger(); }},
        {"redone", [&] { frame()->command(QStringLiteral("ID_EDIT_REDO"))->trigger(); }},
        {"conditions reset", [&] { push(IDC_RESET_CONDITIONS); }},
        {"a strategy in the form", [&] { clickItem(FormList::Strategies, 1); }},
        {"restarted",
         [&] {
             script.no();
             push(IDC_RESTART);
         }},
        {"the last strategy", [&] { choose(why, kStrategyCount - 1); }},
    };
    // The order matters: undo and redo act on the measures delete just before them.
    for (const auto &[name, step] : steps) {
        step();
        shownAsPaintedWhole(name);
    }
}

TEST_F(WhyWindowTest, ListsEveryStrategySuggestedFirstAndTellsAlikeNamesApart)
{
    // Changed before the start so that the form loads the edited names.
    KnowledgeBaseFixture kb = smallKnowledgeBase();
    // Strategy 4 bears strategy 1's name but for the letter case: the form's
    // lists take the two for one.
    kb.name(Catalogue::Strategies, 4) = QStringLiteral("STRATEGIES 001");
    // A name that looks like markup reads as it is, in the tooltip too.
    kb.name(Catalogue::Strategies, 3) = QStringLiteral("<b>Strategies</b> 003");
    startActive(kb);
    WhyWindow *why = openWhy();
    QStringList items;
    for (int row = 0; row < why->strategyList()->count(); ++row)
        items << why->strategyList()->item(row)->text();
    // Suggested strategies come first; the two names the lists take for one both carry their
    // number in the knowledge base, which is the index plus one: strategy 1 reads "no. 2",
    // strategy 4 "no. 5".
    EXPECT_EQ(items, (QStringList{
                         "Suggested: Strategies 000", "Suggested: Strategies 001 (no. 2 in the knowledge base)",
                         "Not suggested: Strategies 002", "Not suggested: <b>Strategies</b> 003",
                         "Not suggested: STRATEGIES 001 (no. 5 in the knowledge base)", "Not suggested: Strategies 005",
                         "Not suggested: Strategies 006", "Not suggested: Strategies 007",
                         "Not suggested: Strategies 008", "Not suggested: Strategies 009"}));
    // Read as HTML, the tooltip must give back the markup as plain text; unescaped, the bold tags
    // would be swallowed.
    QTextDocument tip;
    tip.setHtml(why->strategyList()->item(3)->toolTip());
    EXPECT_EQ(tip.toPlainText(), QStringLiteral("Not suggested: <b>Strategies</b> 003"));
}

// --- the same as quendrel-report ----------------------------------------------

struct ScreeningCase {
    // Names the test instance and is what operator<< prints.
    const char *name;
    // Empty means the bundled knowledge base is started through startBundled.
    std::function<KnowledgeBaseFixture()> knowledgeBase;  // none: the bundled one
    // Seeds the random steps, so each case repeats the same steps on every run.
    unsigned seed;
    // How many times the window is compared with the tool.
    int checkpoints;
    // Steps done before the random ones.
    std::function<void(ScreeningForm &, FormView *)> first;
};

// Lets GoogleTest print a case by its name alone instead of by its bytes.
std::ostream &operator<<(std::ostream &os, const ScreeningCase &c)
{
    return os << c.name;
}

KnowledgeBaseFixture randomLinks(unsigned seed)
{
    // A fixed seed gives the same links on every run.
    std::mt19937 random(seed);
    return KnowledgeBaseFixture::randomLinks(random, 0.04, 0.25);
}

KnowledgeBaseFixture alikeNames()
{
    // Strategy 7 takes strategy 2's name exactly, 1 takes 8's in upper case and 4 takes 0's in
    // lower case.
    KnowledgeBaseFixture kb = KnowledgeBaseFixture::everyThirdColumnLinked();
    kb.name(Catalogue::Strategies, 7) = kb.name(Catalogue::Strategies, 2);
    kb.name(Catalogue::Strategies, 1) = kb.name(Catalogue::Strategies, 8).toUpper();
    kb.name(Catalogue::Strategies, 4) = kb.name(Catalogue::Strategies, 0).toLower();
    return kb;
}

// Selects the item of the catalogue index in a form list.
void select(ScreeningForm &form, FormList l, int index)
{
    ListBox &box = form.list(l);
    // Finds the list position by the item's name, searching from position 0.
    const int position = box.FindString(0, form.model().name(ScreeningForm::catalogueOf(l), index));
    // A fatal assertion here ends only this helper; the item is selected only when its name is
    // listed.
    ASSERT_NE(position, ListBox::LB_ERR) << "item " << index << " is not listed";
    box.SetSel(position, true);
}

// Each entry: name, knowledge base, seed, checkpoints, first steps.
const ScreeningCase kScreeningCases[] = {
    {"bundled", nullptr, 27, 3, nullptr},
    {"generated_every_third_column", KnowledgeBaseFixture::everyThirdColumnLinked, 2727, 2, nullptr},
    {"generated_random_links", [] { return randomLinks(72); }, 272, 3, nullptr},
    {"names_the_lists_cannot_tell_apart", alikeNames, 2772, 3, nullptr},
    // Objective 1 goes and comes back: strategy 2 is reached again, but its
    // condition links stay erased (condition 1 still listed through strategy 0).
    {"condition_links_erased",
     [] {
         // A small hand-made knowledge base, linked pair by pair.
         KnowledgeBaseFixture kb;
         for (auto [g, o] : {std::pair{0, 0}, {1, 0}, {2, 1}, {2, 3}, {3, 2}})
             kb.link(Matrix::GoalObjective, g, o);
         for (auto [s, o] : {std::pair{0, 0}, {0, 1}, {1, 2}, {2, 1}})
             kb.link(Matrix::StrategyObjective, s, o);
         for (auto [s, c] : {std::pair{0, 0}, {0, 1}, {1, 2}, {2, 1}, {2, 3}})
             kb.link(Matrix::StrategyCondition, s, c);
         kb.link(Matrix::StrategyContractTerm, 2, 4);
         return kb;
     },
     0, 1,
     [](ScreeningForm &form, FormView *view) {
         // Objective 1 is deleted and then brought back by the reset, the state the case's comment
         // describes.
         select(form, FormList::Objectives, 1);
         view->button(IDC_DELETE_OBJECTIVES)->click();
         view->button(IDC_RESET_OBJECTIVES)->click();
     }},
};

// Each case starts a screening, takes steps, and compares the window with quendrel-report run on
// the same state.
class WhyAsTheReport : public WhyWindowTest, public ::testing::WithParamInterface<ScreeningCase>
{
protected:
    // One step of a person screening, through the window's own controls.
    void randomStep(std::mt19937 &random, const QString &saved)
    {
        // Each list item is selected with probability 0.2, so a delete may find nothing selected.
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const auto selectSome = [&](FormList l) {
            ListBox &box = form().list(l);
            for (int i = 0; i < box.GetCount(); ++i) {
                if (unit(random) < 0.2)
                    box.SetSel(i, true);
            }
        };
        const auto push = [this](int button) { view()->button(button)->click(); };
        // Thirteen outcomes; objectives and conditions deletes each have two, so each is twice as
        // likely as any other single step.
        switch (std::uniform_int_distribution<int>(0, 12)(random)) {
        case 0:
            selectSome(FormList::Goals);
            push(IDC_DELETE_GOALS);
            break;
        case 1:
        case 2:
            selectSome(FormList::Objectives);
            push(IDC_DELETE_OBJECTIVES);
            break;
        case 3:
            selectSome(FormList::Measures);
            push(IDC_DELETE_MEASURES);
            break;
        case 4:
        case 5:
            selectSome(FormList::Conditions);
            push(IDC_DELETE_CONDITIONS);
            break;
        case 6:
            push(IDC_RESET_OBJECTIVES);
            break;
        case 7:
            push(IDC_RESET_CONDITIONS);
            break;
        case 8:
            frame()->command(QStringLiteral("ID_EDIT_UNDO"))->trigger();
            break;
        case 9:
            frame()->command(QStringLiteral("ID_EDIT_REDO"))->trigger();
            break;
        case 10: {
            const int count = form().list(FormList::Strategies).GetCount();
            if (count > 0)
                clickItem(FormList::Strategies, std::uniform_int_distribution<int>(0, count - 1)(random));
            break;
        }
        case 11:
            push(IDC_RESTART);
            break;
        // Outcome 12: reopens the project saved when the window opened, if the file exists.
        default:
            if (QFile::exists(saved))
                app().history().OpenProjectFile(saved);
            break;
        }
    }

    // The window, for every strategy in turn, beside what the tool says of
    // the same state, saved as a project.
    void expectSameAsTheTool(WhyWindow *why, const QString &project, int &erasedSeen, int &suggestedSeen)
    {
        // The form's state goes to a project file so that the tool reads exactly what the window
        // shows.
        ASSERT_TRUE(app().history().commands().SaveProjectFile(project));
        // Passed to both runs: the saved project and the current folder as the knowledge base.
        const QStringList kb{QStringLiteral("--project"), project, QDir::currentPath()};
        const ToolRun json = runTool(QStringLiteral(REPORT_PATH), QStringList{"--explain", "--json"} + kb);
        const ToolRun text = runTool(QStringLiteral(REPORT_PATH), QStringList{"--explain"} + kb);
        ASSERT_TRUE(json.finished && json.exitCode == 0) << json.err.toStdString();
        ASSERT_TRUE(text.finished && text.exitCode == 0) << text.err.toStdString();
        const QJsonArray strategies =
            QJsonDocument::fromJson(json.out).object().value(QStringLiteral("strategies")).toArray();
        const std::vector<QStringList> sections = strategySections(text.out);
        // One JSON entry and one text section for every strategy, so both can be indexed by
        // strategy number.
        ASSERT_EQ(strategies.size(), kStrategyCount);
        ASSERT_EQ(sections.size(), static_cast<size_t>(kStrategyCount));

        for (int s = 0; s < kStrategyCount; ++s) {
            SCOPED_TRACE("strategy " + std::to_string(s));
            // Each strategy is picked in the window's own list before its tree is read.
            choose(why, s);
            const QJsonObject expected = strategies[s].toObject();
            const std::vector<TreeLine> lines = treeLines(why->tree());
            const bool suggested = expected.value(QStringLiteral("suggested")).toBool();
            suggestedSeen += suggested ? 1 : 0;

            // Line for line the tool's text.
            QStringList shown;
            for (const TreeLine &line : lines)
                shown << line.text;
            // Bare text is compared: strategySections dropped the tool's indentation and bullets,
            // and the tree's items hold none.
            EXPECT_EQ(shown, sections[static_cast<size_t>(s)]);
            // Counts the strategies showing erased condition links, which the
            // condition_links_erased case must see at least once.
            erasedSeen += shown.contains(QString::fromLatin1(ExplanationLines::kConditionsErased).trimmed()) ? 1 : 0;

            // And what each line names, the tool's JSON.
            ASSERT_FALSE(lines.empty());
            // The top line names the strategy picked.
            EXPECT_EQ(lines.front().index, s);
            EXPECT_EQ(lines.front().text,
                      QStringLiteral("Strategy: ") + expected.value(QStringLiteral("name")).toString());
            // Reasons in tree order must match the JSON's "reasons" array, order included.
            QJsonArray reasons;
            for (const TreeLine &line : lines) {
                if (line.reason >= 0)
                    reasons.append(QLatin1String(reasonKey(line.reason)));
            }
            EXPECT_EQ(reasons, expected.value(QStringLiteral("reasons")).toArray());
            const QString listed = why->strategyList()->currentItem()->text();
            EXPECT_EQ(listed.startsWith(QLatin1String("Suggested: ")), suggested) << listed.toStdString();
            // Each goal line is paired with the last objectives line above it: objective 0 then
            // goals 0 and 1 give [0, 0, 1, 0]; a goal before any objective pairs with -1.
            if (suggested) {
                std::vector<int> paths;
                int objective = -1;
                for (const TreeLine &line : lines) {
                    if (line.catalogue == static_cast<int>(Catalogue::Objectives))
                        objective = line.index;
                    if (line.catalogue == static_cast<int>(Catalogue::Goals)) {
                        paths.push_back(line.index);
                        paths.push_back(objective);
                    }
                }
                std::vector<int> expectedPaths;
                for (const QJsonValue &path : expected.value(QStringLiteral("paths")).toArray()) {
                    expectedPaths.push_back(path.toObject().value(QStringLiteral("goal")).toInt());
                    expectedPaths.push_back(path.toObject().value(QStringLiteral("objective")).toInt());
                }
                EXPECT_EQ(paths, expectedPaths);
                // Depth 0 is skipped, so only linked conditions and contract terms count.
                EXPECT_EQ(named(lines, Catalogue::OrgConditions), ints(expected.value(QStringLiteral("conditions"))));
                EXPECT_EQ(named(lines, Catalogue::ContractTerms),
                          ints(expected.value(QStringLiteral("contractTerms"))));
            }

            // The picture: every contract term, every condition still linked,
            // every goal of a path still set.
            const ExplanationChain &chain = why->picture()->chain();
            // The box indices in one column that are, or are not, crossed out.
            const auto indices = [&](Column column, bool gone) {
                std::set<int> found;
                for (const ExplanationChain::Box &box : chain.boxes(column)) {
                    if (box.gone == gone)
                        found.insert(box.index);
                }
                return found;
            };
            std::set<int> terms;
            for (int t : ints(expected.value(QStringLiteral("contractTerms"))))
                terms.insert(t);
            // Contract terms must match as a whole set; conditions and goals below only need to be
            // among the picture's boxes that are not crossed out.
            EXPECT_EQ(indices(Column::ContractTerms, false), terms);
            for (int c : ints(expected.value(QStringLiteral("conditions"))))
                EXPECT_EQ(indices(Column::Conditions, false).count(c), 1u) << "condition " << c;
            for (const QJsonValue &path : expected.value(QStringLiteral("paths")).toArray())
                EXPECT_EQ(indices(Column::Goals, false).count(path.toObject().value(QStringLiteral("goal")).toInt()),
                          1u);
            // The strategy's own box is crossed out exactly when it is not suggested.
            EXPECT_EQ(chain.boxes(Column::Strategy).front().gone, !suggested);
        }
    }
};

TEST_P(WhyAsTheReport, EveryStrategyReadsAsTheToolSaysForTheSameState)
{
    const ScreeningCase &c = GetParam();
    // A knowledge base of the case's own, or else the bundled files.
    if (c.knowledgeBase)
        startActive(c.knowledgeBase());
    else
        startBundled();
    WhyWindow *why = openWhy();
    // Run after the window opened, so the window follows these steps too.
    if (c.first)
        c.first(form(), view());

    std::mt19937 random(c.seed);
    // The state right after opening, for the random steps that reopen it.
    const QString saved = path(QStringLiteral("opened.dtt"));
    ASSERT_TRUE(app().history().commands().SaveProjectFile(saved));
    int erased = 0;
    int suggested = 0;
    for (int checkpoint = 0; checkpoint < c.checkpoints; ++checkpoint) {
        SCOPED_TRACE("checkpoint " + std::to_string(checkpoint));
        // Live: after every step the window shows the form's state.
        for (int step = 0; step < (c.first ? 0 : 6); ++step) {
            randomStep(random, saved);
            ASSERT_GE(why->shownStrategy(), 0);
            // After every step, the tree equals one made straight from the form's current model.
            ASSERT_EQ(why->tree()->tree(), expectedTree(why->shownStrategy())) << "step " << step;
        }
        expectSameAsTheTool(why, path(QStringLiteral("checkpoint.dtt")), erased, suggested);
        // Stops at the first failing checkpoint rather than piling more failures on a diverged
        // state.
        if (HasFailure())
            return;
    }
    if (c.first) {
        // Only the case with first steps must show erased condition links.
        EXPECT_GT(erased, 0) << "no strategy showed condition links erased";
    }
    EXPECT_GT(suggested, 0);
}

INSTANTIATE_TEST_SUITE_P(Screenings, WhyAsTheReport, ::testing::ValuesIn(kScreeningCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- assistive technology and the keyboard -----------------------------------

// The application's active window, as key events reach it.
bool becomesActive(QWidget *window)
{
    // Waits up to two seconds.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

QAccessibleInterface *accessible(QObject *object)
{
    // Qt's accessibility interface for the object, as assistive technology sees it.
    return QAccessible::queryAccessibleInterface(object);
}

TEST_F(WhyWindowTest, AssistiveTechnologyReadsTheWindowItsListEveryLineAndThePicture)
{
    AccessibilityRecorder recorder;
    startActive();
    WhyWindow *why = openWhy();

    QAccessibleInterface *window = accessible(why);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Why?"));

    QAccessibleInterface *list = accessible(why->strategyList());
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Strategies"));
    QStringList items;
    for (int i = 0; i < list->childCount(); ++i)
        items << list->child(i)->text(QAccessible::Name);
    ASSERT_EQ(items.size(), kStrategyCount);
    EXPECT_EQ(items.front(), QStringLiteral("Suggested: Strategies 000"));
    EXPECT_EQ(items.back(), QStringLiteral("Not suggested: Strategies 009"));

    // Every line of the tree is an item of the accessible tree.
    const auto readTree = [&] {
        QAccessibleInterface *tree = accessible(why->tree());
        EXPECT_EQ(tree->role(), QAccessible::Tree);
        EXPECT_EQ(tree->text(QAccessible::Name), QStringLiteral("Reasons"));
        QStringList lines;
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface *item = tree->child(i);
            if (item && item->role() == QAccessible::TreeItem)
                lines << item->text(QAccessible::Name);
        }
        return lines;
    };
    const auto expectedLines = [&] {
        QStringList lines;
        for (const TreeLine &line : treeLines(why->tree()))
            lines << line.text;
        return lines;
    };
    EXPECT_EQ(readTree(), expectedLines());
    choose(why, 9);
    EXPECT_EQ(readTree(), expectedLines());
    // Strategy 9 is not suggested, so the second line gives the reasons.
    EXPECT_EQ(readTree().value(1), QStringLiteral("Not suggested, because:"));

    QAccessibleInterface *picture = accessible(why->picture());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Chain of Strategies 009"));
    // The description spells out that the crossed-out box means not suggested.
    EXPECT_TRUE(picture->text(QAccessible::Description)
                    .contains(QStringLiteral("Strategy: Strategies 009 (crossed out: not suggested).")))
        << picture->text(QAccessible::Description).toStdString();

    // Cleared so that only the events of the next pick are checked.
    recorder.clear();
    choose(why, 0);
    // Picking another strategy renames the picture and announces the change.
    EXPECT_TRUE(recorder.events().contains(QStringLiteral("NameChanged WhyPicture: Chain of Strategies 000")))
        << recorder.events().join(QLatin1Char('\n')).toStdString();
    const QString description = picture->text(QAccessible::Description);
    // The description lists each column's items and how many lines are dashed.
    for (const char *part : {"Goals: Goals 000.", "Objectives: Objectives 000.", "Strategy: Strategies 000.",
                             "Org. Conditions: OrgConditions 000; OrgConditions 001.",
                             "Contract Terms: ContractTerms 000; ContractTerms 001.", "0 of 6 lines dashed."})
        EXPECT_TRUE(description.contains(QLatin1String(part))) << part << " in " << description.toStdString();
}

TEST_F(WhyWindowTest, KeyboardGoesIntoTheWindowAroundItAndBackToTheForm)
{
    startActive();
    FormListWidget *goals = listWidget(FormList::Goals);
    goals->setFocus();
    // F7 from the form: the window opens and takes the keyboard on its list.
    QTest::keyClick(goals, Qt::Key_F7);
    WhyWindow *why = frame()->whyWindow();
    ASSERT_TRUE(becomesActive(why));
    EXPECT_TRUE(whyItem()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), why->strategyList());

    // Tab goes round the window: the picture, its two buttons, the tree.
    const QList<QWidget *> order{why->picture(), why->findChild<QPushButton *>(QStringLiteral("WhyCopyPicture")),
                                 why->findChild<QPushButton *>(QStringLiteral("WhySavePicture")), why->tree(),
                                 why->strategyList()};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Arrows in the list choose a strategy, arrows in the tree move along
    // its lines.
    QTest::keyClick(why->strategyList(), Qt::Key_Down);
    EXPECT_EQ(why->shownStrategy(), 1);
    why->tree()->setFocus(Qt::TabFocusReason);
    // The top line is made current first, so one Down lands on the second line.
    why->tree()->setCurrentItem(why->tree()->topLevelItem(0));
    QTest::keyClick(why->tree(), Qt::Key_Down);
    EXPECT_EQ(why->tree()->currentItem()->text(0), QString::fromLatin1(ExplanationLines::kSuggested).trimmed());
    // The labels' letters lead to the list and the tree.
    QTest::keyClick(why->tree(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), why->strategyList());
    QTest::keyClick(why->strategyList(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), why->tree());

    // Escape gives the keyboard back to the form, where it was; the window
    // stays open. F7 goes there and back again.
    QTest::keyClick(why->tree(), Qt::Key_Escape);
    ASSERT_TRUE(becomesActive(frame()));
    EXPECT_EQ(QApplication::focusWidget(), goals);
    EXPECT_TRUE(why->isVisible());
    EXPECT_TRUE(whyItem()->isChecked());
    QTest::keyClick(goals, Qt::Key_F7);
    ASSERT_TRUE(becomesActive(why));
    // F7 again brings the keyboard back to the tree, where it was last in the window.
    EXPECT_EQ(QApplication::focusWidget(), why->tree());
    QTest::keyClick(why->tree(), Qt::Key_F7);
    ASSERT_TRUE(becomesActive(frame()));
    EXPECT_EQ(QApplication::focusWidget(), goals);
}

// --- the picture ----------------------------------------------------------------

TEST_F(WhyWindowTest, PictureCutsLongNamesAndShowsThemWholeInATooltip)
{
    // Bundled names, long enough to be cut in their boxes.
    startBundled();
    WhyWindow *why = openWhy();
    // A fixed size, so the boxes' widths do not depend on the screen.
    why->resize(760, 640);
    QCoreApplication::processEvents();
    ChainPicture *picture = why->picture();
    const ExplanationChain &chain = picture->chain();
    ASSERT_FALSE(chain.boxes(Column::Strategy).empty());
    const QRect box = picture->boxRect(Column::Strategy, 0);
    // The strategy's name without the list's decoration, which is what the tooltip shows.
    const QString name = form().model().bareName(Catalogue::Strategies, chain.boxes(Column::Strategy)[0].index);
    // The bundled names are longer than a box is wide.
    EXPECT_EQ(picture->toolTipAt(box.center()), name);
    // Four pixels past the box's right edge there is no tooltip.
    EXPECT_TRUE(picture->toolTipAt(QPoint(box.right() + 4, box.center().y())).isEmpty());
    // Boxes lie inside the picture and apart from each other.
    std::vector<QRect> rects;
    // Collects every box in every column.
    for (int c = 0; c < ExplanationChain::kColumnCount; ++c) {
        for (int b = 0; b < static_cast<int>(chain.columns[static_cast<size_t>(c)].size()); ++b)
            rects.push_back(picture->boxRect(static_cast<Column>(c), b));
    }
    // Each pair is checked once: every box inside the picture, no two overlapping.
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(picture->rect().contains(rects[i]));
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " and " << j;
    }
}

TEST_F(WhyWindowTest, PictureIsCopiedAndSavedAsPng)
{
    startActive();
    WhyWindow *why = openWhy();
    ChainPicture *picture = why->picture();

    why->findChild<QPushButton *>(QStringLiteral("WhyCopyPicture"))->click();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    const QImage image = qvariant_cast<QImage>(copied->imageData());
    EXPECT_FALSE(image.isNull());
    // The copied image is the picture's size times the window's device pixel ratio: at ratio 2
    // both sides double.
    EXPECT_EQ(image.size(), picture->pictureSize() * why->devicePixelRatioF());
    // The copy carries the tree's text as well as the image.
    EXPECT_TRUE(copied->text().startsWith(QStringLiteral("Strategy: Strategies 000\n  Suggested.")))
        << copied->text().toStdString();

    // The file name is typed without an extension; the file read back is why.png.
    script.typeFileName(QStringLiteral("why"));
    why->findChild<QPushButton *>(QStringLiteral("WhySavePicture"))->click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, QStringLiteral("save"));
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("PNG Images (*.png)"));
    // The save dialog belongs to the window, not to the form.
    EXPECT_EQ(script.shown()[0].parent, why);
    QImageReader reader(path(QStringLiteral("why.png")));
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage saved = reader.read();
    EXPECT_EQ(saved.size(), image.size());
    // The PNG's text entries carry the picture's name and its description.
    EXPECT_EQ(saved.text(QStringLiteral("Title")), QStringLiteral("Chain of Strategies 000"));
    EXPECT_EQ(saved.text(QStringLiteral("Description")), picture->description());
    script.forget();

    // A folder that is not there: the notice, and nothing written.
    script.typeFileName(QStringLiteral("missing/why.png"));
    why->savePicture();
    // The first log entry is the save dialog; the second is the notice.
    EXPECT_EQ(script.log().value(1), QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileCreationFailed));
    // The missing folder is not made.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
    // Cancelled: nothing at all.
    script.forget();
    script.cancel();
    why->savePicture();
    // After the cancel, only the dialog's own entry is logged.
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("save: PNG Images (*.png)")});
}

}  // namespace

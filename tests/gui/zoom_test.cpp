// Zoom and resize for a projector or a large screen: the whole form scales
// with the zoom and keeps its proportions, the window fits the work area, and
// a larger window gives the lists the room. At 100 % in the default size
// nothing differs from the form as it always was.

#include "guitestfixture.h"

#include "dialogunits.h"
#include "formlistwidget.h"
#include "formview.h"
#include "formzoom.h"
#include "mainwindow.h"
#include "offscreenscreen.h"
#include "rowtext.h"
#include "statictext.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A screen the offscreen platform is set to: the name goes into the generated test name, and the
// size in pixels and the scale percent are passed to OffscreenScreen::use in SetUp.
struct ScreenKind {
    const char *name;
    QSize pixels;
    int scalePercent;
};

// The zoom kept in the settings for the start, and none after the test.
struct ZoomSetting {
    // Must be made before start(), which reads the setting; the tests then check that
    // view()->zoomPercent() equals the percent written here.
    explicit ZoomSetting(int percent) { QSettings().setValue(QStringLiteral("View/Zoom"), percent); }
    ~ZoomSetting() { QSettings().remove(QStringLiteral("View/Zoom")); }
};

// How many characters of a text a list shows before its right edge.
int charactersShown(const FormListWidget &list, const QString &text)
{
    // Grows a prefix one character at a time and measures it whole, so the width between
    // characters counts too, and stops at the first prefix wider than the viewport less two
    // pixels. With room 100 and characters 40 wide, "abc" gives 2, since "abc" needs 120. A text
    // that fits returns text.size(), and an empty text returns 0.
    const QFontMetrics metrics = list.fontMetrics();
    const int room = list.viewport()->width() - 2;
    int shown = 0;
    while (shown < text.size() && metrics.horizontalAdvance(text.left(shown + 1)) <= room)
        ++shown;
    return shown;
}

// Counts the items whose text, without its line end, does not fit whole. The zoom test compares
// this count between the zoomed list and the same list at the template's size.
int itemsCut(const FormListWidget &list)
{
    int cut = 0;
    for (int i = 0; i < list.listBox().GetCount(); ++i) {
        const QString text = WithoutLineEnd(list.listBox().GetText(i));
        cut += charactersShown(list, text) < text.size() ? 1 : 0;
    }
    return cut;
}

// True when the caption's advance is wider than the button's contents rectangle less four pixels.
bool buttonCut(const QPushButton &button)
{
    return button.fontMetrics().horizontalAdvance(button.text()) > button.contentsRect().width() - 4;
}

class ZoomTest : public GuiTest
{
protected:
    // The static_cast needs the main window's central widget to be a QScrollArea; inView and the
    // scroll-bar checks read its viewport and bars.
    QScrollArea *client() const { return static_cast<QScrollArea *>(frame()->centralWidget()); }

    ::testing::AssertionResult inView(QWidget *control) const
    {
        // Maps the control's top-left corner into viewport coordinates and intersects the
        // control's rectangle with the viewport. A control larger than the viewport only has to
        // fill it: a 300x50 control in a 200x400 viewport passes when 200x50 of it is visible.
        QWidget *viewport = client()->viewport();
        const QRect area(control->mapTo(viewport, QPoint()), control->size());
        const QSize most = control->size().boundedTo(viewport->size());
        if ((area & viewport->rect()).size() == most)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << control->objectName().toStdString() << " out of view";
    }

    // isVisibleTo(view()) ignores whether the scroll area shows the control, so a control scrolled
    // out of sight is still collected. Disabled controls and controls without Tab focus are left
    // out.
    QList<QWidget *> keyboardControls() const
    {
        QList<QWidget *> controls;
        for (QWidget *child : view()->findChildren<QWidget *>()) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(view()) && child->isEnabled())
                controls << child;
        }
        return controls;
    }
};

// Each parameter is a zoom percent and a screen; the instantiation below crosses every zoom step
// with each screen.
class ZoomOnScreenTest : public ZoomTest, public ::testing::WithParamInterface<std::tuple<int, ScreenKind>>
{
protected:
    // Runs before the test body, so the screen has its size and scale before start() creates the
    // window. GTEST_SKIP here skips the whole test when another platform is in use.
    void SetUp() override
    {
        if (!OffscreenScreen::available())
            GTEST_SKIP() << "needs the offscreen platform";
        m_screen.use(std::get<1>(GetParam()).pixels, std::get<1>(GetParam()).scalePercent);
    }

    OffscreenScreen m_screen;
};

TEST_P(ZoomOnScreenTest, TheFormScalesInProportionAndTheWindowFitsTheWorkArea)
{
    const int zoom = std::get<0>(GetParam());
    ZoomSetting setting(zoom);
    start(everyMeasureListed());
    // ASSERT stops the test when the stored zoom was not applied at start, since every later
    // expectation assumes it.
    ASSERT_EQ(view()->zoomPercent(), zoom);
    // Lets pending layout and window geometry settle before the frame and controls are measured.
    QCoreApplication::processEvents();
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry includes the window decorations, so the whole window must lie inside the
    // available geometry, not only its client area.
    EXPECT_TRUE(workArea.contains(frame()->frameGeometry()));

    // Every control where the template puts it at this zoom, to a pixel.
    const double scale = view()->logicalDpiX() / 96.0 * zoom / 100.0;
    // Each template unit is 1.5 × scale pixels across and 1.625 × scale pixels down. At 96 dpi and
    // 150 %, scale is 1.5, so a control at x 10 has an ideal left edge of 22.5, and either 22 or
    // 23 passes. All four edges are checked on their own, so rounding in the width cannot drift
    // the right edge.
    for (int i = 0; i < kFormControlCount; ++i) {
        const FormControl &c = kScreeningFormTemplate[static_cast<std::size_t>(i)];
        const QRect at = view()->control(i)->geometry();
        const double ideal[] = {c.x * 1.5 * scale, c.y * 1.625 * scale, (c.x + c.width) * 1.5 * scale,
                                (c.y + c.height) * 1.625 * scale};
        const int actual[] = {at.left(), at.top(), at.left() + at.width(), at.top() + at.height()};
        for (int e = 0; e < 4; ++e)
            EXPECT_LE(std::abs(actual[e] - ideal[e]), 1.0) << c.identifier << " edge " << e;
    }

    // Every control that takes the keyboard is brought into view.
    for (QWidget *control : keyboardControls()) {
        // Focus is given through the control's accessible action. The test then requires focus to
        // land on that control and the scroll area to bring it into view. A control without an
        // action interface stops the test.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        EXPECT_EQ(QApplication::focusWidget(), control);
        EXPECT_TRUE(inView(control));
    }

    // No text is cut where it was not at 100 %: the same form drawn at the
    // template's own size is the measure.
    FormView actual(app().history());
    actual.UpdateFromForm();
    for (int t = 0; t < kFormTextCount; ++t) {
        const auto text = static_cast<FormText>(t);
        // Only labels clipped in the zoomed view are checked, so a label already clipped at the
        // template's size may stay clipped.
        if (view()->textLabel(text)->isClipped()) {
            EXPECT_TRUE(actual.textLabel(text)->isClipped()) << view()->textLabel(text)->text().toStdString();
        }
    }
    for (int l = 0; l < kFormListCount; ++l) {
        const auto list = static_cast<FormList>(l);
        // The zoomed list may cut no more items than the unzoomed one. Buttons are held to a
        // stricter rule below: none may ever be cut.
        EXPECT_LE(itemsCut(*view()->listWidget(list)), itemsCut(*actual.listWidget(list))) << "list " << l;
    }
    for (QPushButton *button : view()->findChildren<QPushButton *>())
        EXPECT_FALSE(buttonCut(*button)) << button->objectName().toStdString();
}

// The naming lambda joins the screen name and the zoom, as in "FullHdAt150", giving each
// combination its own readable test name.
INSTANTIATE_TEST_SUITE_P(ZoomsAndScreens, ZoomOnScreenTest,
                         ::testing::Combine(::testing::ValuesIn(FormZoom::kSteps),
                                            ::testing::Values(ScreenKind{"FullHd", {1920, 1080}, 100},
                                                              ScreenKind{"LaptopAt125Percent", {1366, 768}, 125},
                                                              ScreenKind{"Xga", {1024, 768}, 100})),
                         [](const ::testing::TestParamInfo<std::tuple<int, ScreenKind>> &info) {
                             return std::string(std::get<1>(info.param).name) + "At" +
                                    std::to_string(std::get<0>(info.param));
                         });

// The View menu's items, by keys: in steps up to 300 % and down to 80 %,
// kept for the next start, and back to the form as it always was.
TEST_F(ZoomTest, TheKeysStepTheZoomAndActualSizeGivesBackTheFormAsItWas)
{
    ZoomSetting setting(100);
    start();
    // Shortcuts reach the window only while it is active, so the test waits for activation before
    // sending keys.
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    QCoreApplication::processEvents();
    // This 100 % image and window geometry are the baseline that Ctrl+0 must restore exactly.
    const QImage before = view()->grab().toImage();
    const QRect window = frame()->geometry();
    QWidget *goals = listWidget(FormList::Goals);
    // Key clicks go to the focused Goals list, so the shortcuts work from inside the form.
    goals->setFocus();

    std::vector<int> zooms;
    // Twelve presses are more than the steps above 100 %. The recorded list shows the steps from
    // 110 % to 300 %, after which further presses stay at 300.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(goals, Qt::Key_Plus, Qt::ControlModifier);
        zooms.push_back(view()->zoomPercent());
    }
    EXPECT_EQ(zooms, (std::vector<int>{110, 125, 150, 175, 200, 250, 300, 300, 300, 300, 300, 300}));
    // At the top step the zoom-in command is disabled, and the last step is stored for the next
    // start.
    EXPECT_FALSE(frame()->command(QStringLiteral("ID_VIEW_ZOOM_IN"))->isEnabled());
    EXPECT_EQ(FormZoom::stored(), 300);
    zooms.clear();
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(goals, Qt::Key_Minus, Qt::ControlModifier);
        zooms.push_back(view()->zoomPercent());
    }
    // Going down passes 100 % and stops at 80 %, where the zoom-out command is disabled.
    EXPECT_EQ(zooms, (std::vector<int>{250, 200, 175, 150, 125, 110, 100, 90, 80, 80, 80, 80}));
    EXPECT_FALSE(frame()->command(QStringLiteral("ID_VIEW_ZOOM_OUT"))->isEnabled());
    // Ctrl+= also zooms in: from 80 % it goes one step, to 90 %.
    QTest::keyClick(goals, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(view()->zoomPercent(), 90);

    // Ctrl+0 returns to 100 % and stores it. The events are processed so the window can resize
    // before its size and image are compared.
    QTest::keyClick(goals, Qt::Key_0, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(view()->zoomPercent(), 100);
    EXPECT_EQ(FormZoom::stored(), 100);
    // The window may have moved to hold the larger form; it has its size again.
    EXPECT_EQ(frame()->size(), window.size());
    EXPECT_EQ(view()->grab().toImage(), before);
}

TEST_F(ZoomTest, TheZoomIsRememberedForTheNextStart)
{
    ZoomSetting setting(100);
    start();
    // Two steps up from 100 % go through 110 % to 125 %, and each trigger stores the new zoom.
    frame()->command(QStringLiteral("ID_VIEW_ZOOM_IN"))->trigger();
    frame()->command(QStringLiteral("ID_VIEW_ZOOM_IN"))->trigger();
    EXPECT_EQ(FormZoom::stored(), 125);
    // A value out of the steps, as a hand-edited settings file may hold.
    QSettings().setValue(QStringLiteral("View/Zoom"), 1000);
    // stored() reads the setting afresh: 1000 is reported as the top step, 300, and a value that
    // is not a number as 100.
    EXPECT_EQ(FormZoom::stored(), 300);
    QSettings().setValue(QStringLiteral("View/Zoom"), QStringLiteral("large"));
    EXPECT_EQ(FormZoom::stored(), 100);
}

// A larger window gives the lists the room: each is wider or taller and
// shows more of its longest name; back at the default size nothing moved.
TEST_F(ZoomTest, ALargerWindowGivesTheListsTheRoomAndTheDefaultSizeRestoresTheForm)
{
    ZoomSetting setting(100);
    // Long texts are appended to every measure name and to three goal names, so the lists cut them
    // at the default size.
    KnowledgeBaseFixture kb = everyMeasureListed();
    for (int m = 0; m < kMeasureCount; ++m)
        kb.name(Catalogue::PerfMeasures, m) += QStringLiteral(" measured each year on every road of the network");
    for (int g = 0; g < 3; ++g)
        kb.name(Catalogue::Goals, g) += QStringLiteral(": a goal with a name too long for its list by far");
    start(kb);
    QCoreApplication::processEvents();
    const QSize defaultSize = frame()->size();
    const QImage before = view()->grab().toImage();
    std::vector<QRect> controls;
    for (int i = 0; i < kFormControlCount; ++i)
        controls.push_back(view()->control(i)->geometry());
    std::vector<int> shown;
    for (int l = 0; l < kFormListCount; ++l) {
        const FormListWidget *list = listWidget(static_cast<FormList>(l));
        // Records how many characters of the first item each list shows; an empty list records 0.
        shown.push_back(list->listBox().GetCount() ? charactersShown(*list, WithoutLineEnd(list->listBox().GetText(0)))
                                                   : 0);
    }

    // With the larger window, the view must fill the viewport with neither scroll bar shown.
    frame()->resize(1600, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(view()->size(), client()->viewport()->size());
    EXPECT_FALSE(client()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(client()->verticalScrollBar()->isVisible());
    for (int l = 0; l < kFormListCount; ++l) {
        SCOPED_TRACE(l);
        const FormListWidget *list = listWidget(static_cast<FormList>(l));
        const QString longest = list->listBox().GetCount() ? WithoutLineEnd(list->listBox().GetText(0)) : QString();
        // Only lists whose first item was cut before must now show more of it; a list that already
        // showed the whole text is not checked.
        if (!longest.isEmpty() && shown[static_cast<std::size_t>(l)] < longest.size()) {
            EXPECT_GT(charactersShown(*list, longest), shown[static_cast<std::size_t>(l)]);
        }
    }
    for (int i = 0; i < kFormControlCount; ++i) {
        const FormControl &c = kScreeningFormTemplate[static_cast<std::size_t>(i)];
        const QRect was = controls[static_cast<std::size_t>(i)];
        const QRect now = view()->control(i)->geometry();
        // List boxes must grow in at least one direction. The other condition holds for every kind
        // but push buttons, so only buttons must keep their size.
        if (c.kind == ControlKind::ListBox)
            EXPECT_TRUE(now.width() > was.width() || now.height() > was.height()) << c.identifier;
        else
            EXPECT_TRUE(now.size() == was.size() || c.kind != ControlKind::PushButton) << c.identifier;
    }
    // The buttons stay under their lists.
    for (const auto &[list, button] :
         {std::pair{IDC_GOALS, IDC_DELETE_GOALS}, std::pair{IDC_GOALS, IDC_RESTART},
          std::pair{IDC_OBJECTIVES, IDC_RESET_OBJECTIVES}, std::pair{IDC_MEASURES, IDC_DELETE_MEASURES},
          std::pair{IDC_CONDITIONS, IDC_RESET_CONDITIONS}}) {
        // Each button must lie within its list's left and right edges and start below the list,
        // less than 10 pixels under it.
        const QRect l = view()->controlNumbered(list)->geometry();
        const QRect b = view()->controlNumbered(button)->geometry();
        EXPECT_TRUE(b.left() >= l.left() && b.right() <= l.right() && b.top() > l.bottom() && b.top() - l.bottom() < 10)
            << button;
    }

    // Back at the default size, every control's geometry and the drawn image must match the first
    // ones exactly.
    frame()->resize(defaultSize);
    QCoreApplication::processEvents();
    for (int i = 0; i < kFormControlCount; ++i)
        EXPECT_EQ(view()->control(i)->geometry(), controls[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(view()->grab().toImage(), before);

    // Maximised, the form fills the window; made smaller than the form, it
    // scrolls.
    frame()->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(view()->size(), client()->viewport()->size());
    frame()->showNormal();
    // At 700x500 the window is smaller than the form, so the view keeps its natural size and both
    // scroll bars appear.
    frame()->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(view()->size(), view()->naturalSize());
    EXPECT_TRUE(client()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(client()->verticalScrollBar()->isVisible());
}

}  // namespace

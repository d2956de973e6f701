// Where the main window goes for a work area, when the low-resolution
// warning is due, and how the window fits a small or scaled screen.

#include "guitestfixture.h"

#include "formlistwidget.h"
#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "offscreenscreen.h"
#include "scripteddesktop.h"
#include "welcomedialog.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct PlacementCase {
    const char *name;
    WorkArea workArea;
    QPoint position;
    bool warning;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(PlacementTest, CentresByTheWorkAreaSizeAndWarnsBelow1200x720)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(MainWindow::FramePosition(c.workArea), c.position);
    EXPECT_EQ(MainWindow::IsLowResolution(c.workArea), c.warning);

    ScriptedDesktop desktop;
    bool warned = false;
    const QRect rect = MainWindow::PreCreateWindow(c.workArea, desktop, warned);
    EXPECT_EQ(rect, QRect(c.position, QSize(1170, 710)));
    EXPECT_EQ(warned, c.warning);
    EXPECT_EQ(desktop.warnings, c.warning ? QStringList{QString::fromLatin1(Messages::kLowResolution)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(WorkAreas, PlacementTest,
                         ::testing::Values(PlacementCase{"FullHd", {0, 0, 1920, 1040}, {375, 165}, false},
                                           PlacementCase{"ShortScreen", {0, 0, 1280, 680}, {55, -15}, true},
                                           PlacementCase{"Xga", {0, 0, 1024, 738}, {-73, 14}, true},
                                           // -147 / 2 truncates toward zero: -73, not -74.
                                           PlacementCase{"OddNegativeHalf", {0, 0, 1023, 738}, {-73, 14}, true},
                                           // The top is not added, and the bottom edge 1080 is what is compared.
                                           PlacementCase{"TaskBarOnTop", {0, 40, 1920, 1080}, {375, 165}, false},
                                           PlacementCase{"TaskBarOnLeft", {60, 0, 1920, 1080}, {345, 185}, false},
                                           PlacementCase{"ExactlyTheThresholds", {0, 0, 1200, 720}, {15, 5}, false},
                                           PlacementCase{"OneColumnShort", {0, 0, 1199, 720}, {14, 5}, true},
                                           PlacementCase{"OneRowShort", {0, 0, 1200, 719}, {15, 4}, true},
                                           // Edges are compared, not sizes: 1100 wide but reaching 1300.
                                           PlacementCase{"NarrowButFarRight", {200, 0, 1300, 800}, {-35, 45}, false},
                                           PlacementCase{"Tiny", {0, 0, 640, 480}, {-265, -115}, true}),
                         [](const ::testing::TestParamInfo<PlacementCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(PlacementRule, WarnsOncePerRunAndGivesTheSameRectEachTime)
{
    ScriptedDesktop desktop;
    bool warned = false;
    const WorkArea small{0, 0, 1024, 738};
    const QRect first = MainWindow::PreCreateWindow(small, desktop, warned);
    const QRect second = MainWindow::PreCreateWindow(small, desktop, warned);
    EXPECT_EQ(first, second);
    EXPECT_EQ(desktop.warnings.size(), 1);
}

TEST(PlacementRule, WorkAreaEdgesFromQtGeometryAreExclusive)
{
    const WorkArea area = WorkArea::fromAvailableGeometry(QRect(0, 40, 1920, 1040));
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 40);
    EXPECT_EQ(area.right, 1920);
    EXPECT_EQ(area.bottom, 1080);
}

struct FitCase {
    const char *name;
    QRect placement;  // the frame's top-left, the size inside the frame
    QRect workArea;
    QMargins frame;
    QRect fitted;
};

void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.name;
}

class FitTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitTest, MovesAndShrinksOnlyInADimensionInWhichTheWindowReachesOutside)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(MainWindow::FitIntoWorkArea(c.placement, c.workArea, c.frame), c.fitted);
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, FitTest,
    ::testing::Values(
        // Held where the rule puts it: nothing changes.
        FitCase{"FullHd", {375, 165, 1170, 710}, {0, 40, 1920, 1040}, {1, 30, 1, 1}, {375, 165, 1170, 710}},
        FitCase{"ExactlyFilled", {0, 0, 1170, 710}, {0, 0, 1172, 742}, {1, 30, 1, 1}, {0, 0, 1170, 710}},
        // 1366 x 768 with a task bar: wide enough, but the title bar makes it
        // too tall.
        FitCase{"TitleBarTooTall", {98, 9, 1170, 710}, {0, 0, 1366, 728}, {1, 30, 1, 1}, {98, 0, 1170, 697}},
        // 1366 x 768 at 125 %: 1093 x 614 logical pixels, smaller both ways.
        FitCase{"ScaledLaptop", {-38, -48, 1170, 710}, {0, 0, 1093, 614}, {2, 2, 2, 2}, {0, 0, 1089, 610}},
        // The rule counts from the screen's origin, not from the work area's
        // corner: wide enough, but left of a task bar on the left.
        FitCase{"LeftOfATaskBar", {15, 45, 1170, 710}, {60, 0, 1200, 800}, {1, 30, 1, 1}, {60, 45, 1170, 710}},
        FitCase{"BelowATaskBarOnTop", {55, -15, 1170, 710}, {0, 40, 1280, 640}, {}, {55, 40, 1170, 640}},
        FitCase{"Svga", {-185, -55, 1170, 710}, {0, 0, 800, 600}, {2, 2, 2, 2}, {0, 0, 796, 596}},
        // Past the right edge only: moved back, not shrunk.
        FitCase{"PastTheRightEdge", {900, 0, 1170, 710}, {0, 0, 1920, 1080}, {}, {750, 0, 1170, 710}}),
    [](const ::testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

// The program started on a screen of each common kind, in pixels and at its
// scale factor.
struct ScreenCase {
    const char *name;
    QSize pixels;
    int scalePercent;
    bool warning;      // the rule: right edge below 1200 or bottom edge below 720
    bool holdsWindow;  // the window fits where the rule puts it
};

void PrintTo(const ScreenCase &c, std::ostream *os)
{
    *os << c.name;
}

// The screen is set up before the program starts and put back after it has
// ended.
struct ScreenFirst {
    OffscreenScreen screen;
};

class ScreenTest : public ScreenFirst, public GuiTest, public ::testing::WithParamInterface<ScreenCase>
{
protected:
    void SetUp() override
    {
        if (!OffscreenScreen::available())
            GTEST_SKIP() << "needs the offscreen platform";
        screen.use(GetParam().pixels, GetParam().scalePercent);
    }

    QScrollArea *client() const { return static_cast<QScrollArea *>(frame()->centralWidget()); }

    // A control in the form's visible part: all of it, or as much as the
    // visible part can show.
    ::testing::AssertionResult inView(QWidget *control) const
    {
        QWidget *viewport = client()->viewport();
        const QRect area(control->mapTo(viewport, QPoint()), control->size());
        const QRect shown = area & viewport->rect();
        const QSize most = control->size().boundedTo(viewport->size());
        if (shown.size() == most)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << control->objectName().toStdString() << " at " << area.x() << "," << area.y() << " " << area.width()
               << "x" << area.height() << " in a view of " << viewport->width() << "x" << viewport->height();
    }
};

TEST_P(ScreenTest, TheWholeWindowIsOnScreenAndEveryControlWithinReach)
{
    const ScreenCase &c = GetParam();
    const QScreen *primary = QGuiApplication::primaryScreen();
    ASSERT_DOUBLE_EQ(primary->devicePixelRatio(), c.scalePercent / 100.0);
    const QRect workArea = primary->availableGeometry();

    QRect continueButton;
    if (c.warning)
        script.answer([](QDialog &) { return int(QMessageBox::Ok); });
    script.onScreen([&](QDialog &dialog) {
        auto *intro = qobject_cast<WelcomeDialog *>(&dialog);
        ASSERT_TRUE(intro) << dialog.windowTitle().toStdString();
        QPushButton *button = intro->continueButton();
        continueButton = QRect(button->mapToGlobal(QPoint()), button->size());
        QTest::mouseClick(button, Qt::LeftButton);
    });
    start();

    // The warning once, where its rule says.
    EXPECT_EQ(MainWindow::IsLowResolution(WorkArea::fromAvailableGeometry(workArea)), c.warning);
    const QString warning = QStringLiteral("warning: ") + QString::fromLatin1(Messages::kLowResolution);
    EXPECT_EQ(startupLog.count(warning), c.warning ? 1 : 0);
    EXPECT_EQ(startupLog.count(), (c.warning ? 1 : 0) + 1);

    // All of the window, title bar and menu bar included, and the welcome
    // dialog's button.
    const QRect outer = frame()->frameGeometry();
    EXPECT_TRUE(workArea.contains(outer))
        << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
    EXPECT_TRUE(workArea.contains(continueButton));

    // A work area that holds the window leaves it as it always was.
    const QPoint byTheRule = MainWindow::FramePosition(WorkArea::fromAvailableGeometry(workArea));
    const QMargins frameWidth(frame()->geometry().left() - outer.left(), frame()->geometry().top() - outer.top(),
                              outer.right() - frame()->geometry().right(),
                              outer.bottom() - frame()->geometry().bottom());
    const QRect ruledOuter(byTheRule, QSize(MainWindow::kWidth + frameWidth.left() + frameWidth.right(),
                                            MainWindow::kHeight + frameWidth.top() + frameWidth.bottom()));
    EXPECT_EQ(workArea.contains(ruledOuter), c.holdsWindow);
    if (c.holdsWindow) {
        EXPECT_EQ(frame()->pos(), byTheRule);
        EXPECT_EQ(frame()->size(), QSize(view()->width(), view()->height() + frame()->menuBar()->height() +
                                                              frame()->statusBar()->height()));
    }
    // Where the form scrolls in one dimension, the window uses all of the
    // work area in it: no strip of the screen stays unused while the form is
    // cut.
    const QScrollArea *area = client();
    if (area->verticalScrollBar()->isVisible()) {
        EXPECT_EQ(outer.height(), workArea.height()) << "scrolls up and down, yet leaves the screen's bottom unused";
    }
    if (area->horizontalScrollBar()->isVisible()) {
        EXPECT_EQ(outer.width(), workArea.width()) << "scrolls sideways, yet leaves the screen's side unused";
    }

    // Tab visits every control in turn, and Shift+Tab again backwards, each
    // scrolled into view as it takes the keyboard.
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    QSet<QWidget *> controls;
    for (QWidget *child : view()->findChildren<QWidget *>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(view()) && child->isEnabled())
            controls.insert(child);
    }
    ASSERT_GT(controls.size(), 10);
    QWidget *first = listWidget(FormList::Goals);
    first->setFocus();
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
        QSet<QWidget *> visited;
        for (QWidget *focused = QApplication::focusWidget(); focused && !visited.contains(focused);
             focused = QApplication::focusWidget()) {
            visited.insert(focused);
            EXPECT_TRUE(inView(focused));
            QTest::keyClick(focused, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
        }
        EXPECT_EQ(visited, controls);
        EXPECT_EQ(QApplication::focusWidget(), first);
    }

    // So does each control that a screen reader gives the keyboard, far
    // corner first.
    QList<QWidget *> farFirst(controls.begin(), controls.end());
    std::sort(farFirst.begin(), farFirst.end(),
              [](QWidget *a, QWidget *b) { return a->x() + a->y() > b->x() + b->y(); });
    for (QWidget *control : farFirst) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(accessible && accessible->actionInterface()) << control->objectName().toStdString();
        ASSERT_TRUE(
            accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        EXPECT_EQ(QApplication::focusWidget(), control);
        EXPECT_TRUE(inView(control));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTest,
                         ::testing::Values(ScreenCase{"FullHd", {1920, 1080}, 100, false, true},
                                           ScreenCase{"Laptop", {1366, 768}, 100, false, true},
                                           ScreenCase{"LaptopAt125Percent", {1366, 768}, 125, true, false},
                                           ScreenCase{"Hd", {1280, 720}, 100, false, true},
                                           ScreenCase{"Xga", {1024, 768}, 100, true, false},
                                           ScreenCase{"Svga", {800, 600}, 100, true, false}),
                         [](const ::testing::TestParamInfo<ScreenCase> &info) { return std::string(info.param.name); });

}  // namespace

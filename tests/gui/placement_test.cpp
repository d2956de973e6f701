// Where the main window goes for a work area, and when the low-resolution
// warning is due.

#include "mainframe.h"
#include "messages.h"
#include "scripteddesktop.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(CMainFrame::FramePosition(c.workArea), c.position);
    EXPECT_EQ(CMainFrame::IsLowResolution(c.workArea), c.warning);

    ScriptedDesktop desktop;
    bool warned = false;
    const QRect rect = CMainFrame::PreCreateWindow(c.workArea, desktop, warned);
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
    const QRect first = CMainFrame::PreCreateWindow(small, desktop, warned);
    const QRect second = CMainFrame::PreCreateWindow(small, desktop, warned);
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

}  // namespace

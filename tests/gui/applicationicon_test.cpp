// The program's icon is the installed picture, drawn at fixed sizes at build
// time and built in as a resource. Without them the window would silently
// have no icon.

#include "applicationicon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(ApplicationIconTest, DrawsTheFunnelOnItsTileAtEverySize)
{
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 20, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Positions in the picture's own 32 x 32 grid.
        const auto at = [&](double x, double y) { return image.pixelColor(int(x * size / 32), int(y * size / 32)); };
        EXPECT_EQ(at(0, 0).alpha(), 0) << "outside the rounded tile";
        EXPECT_EQ(at(16, 10), QColor(Qt::white)) << "the funnel";
        const QColor tile = at(4, 24);
        EXPECT_EQ(tile.alpha(), 255);
        EXPECT_GT(tile.blue(), tile.red() + 60) << "the blue tile beside the funnel's stem";
    }
}

// The welcome dialog with and without its picture.

#include "guitestfixture.h"

#include "dialogunits.h"
#include "mainwindow.h"
#include "statictext.h"
#include "welcomedialog.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

// One parameter row: a test name, a writer that puts the logo file in place, and the pixmap size
// the welcome dialog should end up showing.
struct LogoCase {
    const char *name;
    std::function<void(const QString &path)> write;  // nothing when there is no file
    QSize picture;                                   // empty when none is shown
};

// Parameterized over LogoCase on top of the GUI fixture, whose path, script, start, startupLog and
// frame the test uses.
class WelcomeTest : public GuiTest, public ::testing::WithParamInterface<LogoCase>
{
};

TEST_P(WelcomeTest, ShowsTheLogoFileAtItsOwnSizeOrNothingWithoutAWord)
{
    const LogoCase &c = GetParam();
    // Only NoFile leaves write empty, so in that case no logo.bmp exists when the program starts.
    if (c.write)
        c.write(path(QStringLiteral("logo.bmp")));

    QSize picture;
    QPoint corner;
    QStringList texts;
    QString button;
    bool buttonIsDefault = false;
    // The hook sees every dialog before it is answered; only the WelcomeDialog is measured, and
    // its values are copied into locals so they can be checked after start returns.
    script.inspect = [&](QDialog &dialog) {
        auto *found = qobject_cast<WelcomeDialog *>(&dialog);
        if (!found)
            return;
        WelcomeDialog &intro = *found;
        const QPixmap pixmap = intro.logo()->pixmap();
        // A null pixmap leaves picture as an empty QSize, which is what every case without a
        // readable image expects.
        if (!pixmap.isNull()) {
            picture = pixmap.size();
            // The label must be exactly the pixmap's size, so a 400x60 image is neither scaled nor
            // clipped to the dialog's picture box.
            EXPECT_EQ(intro.logo()->size(), pixmap.size());
        }
        corner = intro.logo()->pos();
        QList<StaticText *> statics = intro.findChildren<StaticText *>();
        // Sorting by y gives the texts top to bottom, whatever order the children were created in.
        std::sort(statics.begin(), statics.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        for (StaticText *text : statics)
            texts << text->text();
        button = intro.continueButton()->text();
        buttonIsDefault = intro.continueButton()->isDefault();
    };
    start();

    // The welcome dialog must be the last thing shown at startup, and no icon-less message box
    // (kind "notice") may appear before it, so a bad logo file is passed over without a word.
    EXPECT_EQ(startupLog.last(), QStringLiteral("IDD_INTRO"));
    EXPECT_FALSE(startupLog.join(QLatin1Char('\n')).contains(QStringLiteral("notice")));
    EXPECT_EQ(picture, c.picture);
    // The logo's corner stays at the dialog-unit point (10,10) however the picture turned out.
    EXPECT_EQ(corner, DialogUnits(96, 96).rect(10, 10, 0, 0).topLeft());
    EXPECT_EQ(texts, (QStringList{
                         "Welcome to the Transportation Asset Management System",
                         "This system allows decision-makers to explore an array of goals, objectives, performance "
                         "measures, and organizational conditions in order to identify maintenance contracts to "
                         "implement",
                         "within a three-tier (comprehensive, regional, and specific) asset management structure.",
                     }));
    EXPECT_EQ(button, QStringLiteral("Continue..."));
    EXPECT_TRUE(buttonIsDefault);
    EXPECT_TRUE(frame()->isVisible());
}

// Writes a solid dark blue picture; a failed save makes ASSERT_TRUE leave only this helper, but
// the test is still marked failed.
void writeImage(const QString &path, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(path, format));
}

// Only readable BMP files expect their own size; a PNG under the .bmp name, garbage, an empty
// file, a cut-off bitmap and a pipe all expect no picture, and each test is named by its case's
// name.
INSTANTIATE_TEST_SUITE_P(
    LogoFiles, WelcomeTest,
    ::testing::Values(
        LogoCase{"NoFile", nullptr, QSize()},
        LogoCase{"Bitmap", [](const QString &p) { writeImage(p, QSize(120, 90), "BMP"); }, QSize(120, 90)},
        // Larger than the dialog's picture box: shown at its own size.
        LogoCase{"LargeBitmap", [](const QString &p) { writeImage(p, QSize(400, 60), "BMP"); }, QSize(400, 60)},
        LogoCase{"PngUnderABitmapName", [](const QString &p) { writeImage(p, QSize(20, 20), "PNG"); }, QSize()},
        LogoCase{"Garbage", [](const QString &p) { writeFile(p, QByteArray("BM this is not a bitmap")); }, QSize()},
        LogoCase{"EmptyFile", [](const QString &p) { writeFile(p, QByteArray()); }, QSize()},
        LogoCase{"TruncatedBitmap",
                 [](const QString &p) {
                     // A complete 64x64 bitmap is encoded in memory and then cut to its first
                     // third, so the file starts as a bitmap but ends early.
                     QImage image(QSize(64, 64), QImage::Format_RGB32);
                     image.fill(Qt::red);
                     QByteArray bytes;
                     QBuffer buffer(&bytes);
                     buffer.open(QIODevice::WriteOnly);
                     image.save(&buffer, "BMP");
                     writeFile(p, bytes.left(bytes.size() / 3));
                 },
                 QSize()},
        // A pipe with no writer must not hold up the dialog.
        LogoCase{"NamedPipe", [](const QString &p) { makeNamedPipe(p); }, QSize()}),
    [](const ::testing::TestParamInfo<LogoCase> &info) { return std::string(info.param.name); });

}  // namespace

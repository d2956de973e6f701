#include "accessiblefactory.h"
#include "offscreenscreen.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no application, nor a display to make one on.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Without a session's runtime folder Qt makes one in the temporary folder
    // and leaves it there; the tests' own is removed at the end.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication application(argc, argv);
    // As the program's start does; the tests make the window without it.
    installAccessibleFactory();
    // The offscreen platform's own screen, 800 x 800, is too small for the
    // window; the tests run on a common desktop screen, except those that
    // set up others.
    if (OffscreenScreen::available())
        OffscreenScreen::set(QSize(1920, 1080), 100);
    return RUN_ALL_TESTS();
}

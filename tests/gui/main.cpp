#include "accessiblefactory.h"
#include "offscreenscreen.h"
#include "quendrelapplication.h"
#include "underwine.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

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
    // The program's settings (its recent projects) go to a folder of the
    // run's own, never to the user's.
    QTemporaryDir settings;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
        // So do its recovery records, and on Linux those of the programs it
        // starts (on Windows a program's data folder cannot be moved: the
        // recovery tests there keep to their own knowledge bases).
#ifdef Q_OS_WIN
    QStandardPaths::setTestModeEnabled(true);
#else
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
#endif
    QApplication application(argc, argv);
    QuendrelApplication::describeApplication();
    // As the program's start does; the tests make the window without it.
    installAccessibleFactory();
    // The offscreen platform's own screen, 800 x 800, is too small for the
    // window; the tests run on a common desktop screen, except those that
    // set up others.
    if (OffscreenScreen::available())
        OffscreenScreen::set(QSize(1920, 1080), 100);
    if (RunningUnderWine()) {
        // Under Wine the first window that a process activates on the
        // offscreen platform gets no keyboard focus: one shown here takes
        // that turn.
        QWidget first;
        first.show();
        if (!QTest::qWaitForWindowExposed(&first))
            qWarning("The first window was not exposed.");
    }
    return RUN_ALL_TESTS();
}

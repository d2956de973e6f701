// The program without a display: one line and status 1 instead of Qt's
// abort, while every platform that needs no display server still starts.

#include "displaycheck.h"
#include "underwine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DisplayCase {
    const char *name;
    QStringList qtArguments;  // after the program's name
    std::vector<std::pair<const char *, const char *>> environment;
    bool lacks;
};

void PrintTo(const DisplayCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayCheckTest : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(DisplayCheckTest, FindsNoDisplayOnlyWhereTheWindowSystemNeedsOne)
{
    const DisplayCase &c = GetParam();
    QProcessEnvironment environment;
    // No Wayland socket by default: a runtime folder of the test's own.
    QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const auto &[name, value] : c.environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    EXPECT_EQ(DisplayCheck::lacksDisplay(QStringList{QStringLiteral("quendrel")} + c.qtArguments, environment),
              c.lacks);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DisplayCheckTest,
    ::testing::Values(
        DisplayCase{"NothingAtAll", {}, {}, true}, DisplayCase{"XDisplay", {}, {{"DISPLAY", ":0"}}, false},
        DisplayCase{"EmptyDisplay", {}, {{"DISPLAY", ""}}, true},
        DisplayCase{"WaylandDisplay", {}, {{"WAYLAND_DISPLAY", "wayland-1"}}, false},
        DisplayCase{"DisplayGivenToQt", {"-display", ":1"}, {}, false},
        DisplayCase{"OffscreenByArgument", {"-platform", "offscreen"}, {}, false},
        DisplayCase{"OffscreenWithItsOptions", {"-platform", "offscreen:configfile=screens.json"}, {}, false},
        DisplayCase{"OffscreenByEnvironment", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        DisplayCase{"MinimalPlatform", {"--platform=minimal"}, {}, false},
        DisplayCase{"XcbWithoutDisplay", {"-platform", "xcb"}, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        DisplayCase{"XcbWithDisplay", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":0"}}, false},
        DisplayCase{"WaylandWithoutDisplay", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, true},
        DisplayCase{"WaylandThenXcb", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, false},
        // The argument is what Qt takes, over the environment.
        DisplayCase{"ArgumentOverEnvironment", {"-platform", "offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}, false}),
    [](const ::testing::TestParamInfo<DisplayCase> &info) { return std::string(info.param.name); });

// The program itself, started as from a terminal without a display, and with
// a display that no server answers.
TEST(Executable, WithoutADisplayPrintsOneLineAndEndsWithStatus1)
{
    if (!DisplayCheck::needsDisplayServer())
        GTEST_SKIP() << "windows open without a display server here";
    for (const char *display : {"", ":7391"}) {
        SCOPED_TRACE(display);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        QTemporaryDir runtime;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        if (*display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        // A leak report would only blur what is tested: the program ends
        // while Qt is still being set up.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUENDREL_EXECUTABLE), QStringList{});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        const QByteArray err = program.readAllStandardError();
        EXPECT_TRUE(err.endsWith(DisplayCheck::kNoDisplay)) << err.toStdString();
        EXPECT_FALSE(err.contains("Reinstalling")) << err.toStdString();
        if (!*display) {
            EXPECT_EQ(err, QByteArray(DisplayCheck::kNoDisplay));
        }
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

}  // namespace

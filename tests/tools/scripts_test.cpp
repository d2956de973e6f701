// The scripts that make the bundled files take their arguments as command
// lines do: --help explains and writes nothing, a wrong argument is a usage
// error.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Scripts, HelpWritesNothingAndAWrongArgumentIsAUsageError)
{
    // Where python3 is not on the PATH, the test is skipped rather than failed.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    struct Case {
        const char *script;
        QStringList arguments;
        int exitCode;
        const char *stdoutStart;
    };
    const Case cases[] = {
        {"make_logo.py", {QStringLiteral("--help")}, 0, "usage: make_logo.py"},
        {"make_logo.py", {QStringLiteral("--bogus")}, 2, ""},
        {"make_logo.py", {QStringLiteral("a.bmp"), QStringLiteral("b.bmp")}, 2, ""},
        {"make_knowledge_base.py", {QStringLiteral("--help")}, 0, "usage: make_knowledge_base.py"},
        {"make_knowledge_base.py", {QStringLiteral("extra")}, 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QLatin1String(c.script) + QLatin1Char(' ') + c.arguments.join(QLatin1Char(' '))).toStdString());
        // Each case runs in a fresh empty temporary directory, so the check at the end catches any
        // file a script writes there.
        QTemporaryDir dir;
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(python, QStringList{QStringLiteral(QUENDREL_SOURCE_DIR "/scripts/") + QLatin1String(c.script)} +
                                  c.arguments);
        // A script gets 60 seconds before the case fails.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), c.exitCode) << process.readAllStandardError().toStdString();
        // An empty expected start matches any output, so for usage errors only the exit code and
        // the empty directory count.
        EXPECT_TRUE(process.readAllStandardOutput().startsWith(c.stdoutStart));
        EXPECT_TRUE(QDir(dir.path()).isEmpty())
            << "wrote " << QDir(dir.path()).entryList().join(QLatin1Char(' ')).toStdString();
    }
}

}  // namespace

// Where the tools' output goes when it is not a plain file on a roomy disk:
// a full device, a file size limit, a pipe, a socket. Every failure ends with
// a message and exit status 1, never in silence, and nothing is replaced
// that should not be.

#include "knowledgebasefixture.h"
#include "messages.h"
#include "toolrun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

// The paths to the built check and report tools come from build macros.
const QString kCheck = QStringLiteral(CHECK_PATH);
const QString kReport = QStringLiteral(REPORT_PATH);
// Below the size of everything the tools write here.
constexpr qint64 kFileSizeLimit = 256;

// lstat does not follow links, so a symbolic link reports as a link. The result keeps only the
// file-type bits and is 0 when nothing exists at the path.
mode_t kindAt(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

class ToolOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        knowledgeBase = dir.filePath(QStringLiteral("kb"));
        ASSERT_TRUE(QDir().mkpath(knowledgeBase));
        KnowledgeBaseFixture::everyThirdColumnLinked().writeTo(knowledgeBase);
        output = dir.filePath(QStringLiteral("out/report.txt"));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
    }

    // Lists every entry of "out", hidden ones included, sorted by name, so any temporary file left
    // beside report.txt shows up.
    QStringList outputFolder() const
    {
        return QDir(dir.filePath(QStringLiteral("out")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir dir;
    QString knowledgeBase;
    QString output;
};

TEST_F(ToolOutputTest, AStandardOutputThatLosesBytesIsReported)
{
    struct Case {
        const char *label;
        QString tool;
        QStringList arguments;
        bool sizeLimit;  // a file under a size limit instead of a full device
        const char *message;
    };
    const char kCheckMessage[] = "quendrel-check: standard output could not be written";
    const char kReportMessage[] = "quendrel-report: the report could not be written to standard output";
    const Case cases[] = {
        {"check, full device", kCheck, {knowledgeBase}, false, kCheckMessage},
        {"check --json, full device", kCheck, {QStringLiteral("--json"), knowledgeBase}, false, kCheckMessage},
        {"report, full device", kReport, {knowledgeBase}, false, kReportMessage},
        {"check --json, size limit", kCheck, {QStringLiteral("--json"), knowledgeBase}, true, kCheckMessage},
        {"report, size limit", kReport, {QStringLiteral("--level=2"), knowledgeBase}, true, kReportMessage},
    };
    // Writes to /dev/full fail for lack of space; where the device is absent, the test is skipped.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    const QString file = dir.filePath(QStringLiteral("standard output"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The callback sets up the process before it starts. Standard output goes either to
        // /dev/full, or to a regular file under the 256-byte kFileSizeLimit.
        const ToolRun run = runTool(c.tool, c.arguments, [&](QProcess &process) {
            process.setStandardOutputFile(c.sizeLimit ? file : QStringLiteral("/dev/full"));
            if (c.sizeLimit)
                limitFileSize(process, kFileSizeLimit);
        });
        // A run that did not finish counts as killed, and only that case's remaining checks are
        // skipped.
        if (!run.finished) {
            ADD_FAILURE() << "killed";
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

TEST_F(ToolOutputTest, AFileSizeLimitFailsTheReportFileWithItsMessage)
{
    // An older report already sits at the output path. After the failure it must be unchanged and
    // alone in the folder, with no partial or temporary file beside it.
    writeFile(output, "an older report");
    const ToolRun run = runTool(kReport, {QStringLiteral("--output"), output, knowledgeBase},
                                [](QProcess &process) { limitFileSize(process, kFileSizeLimit); });
    ASSERT_TRUE(run.finished) << "killed";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(Messages::kReportCreationFailed)) << run.err.toStdString();
    EXPECT_EQ(readFile(output), QByteArray("an older report"));
    EXPECT_EQ(outputFolder(), QStringList{QStringLiteral("report.txt")});
}

TEST_F(ToolOutputTest, AnOutputThatIsNoRegularFileIsWrittenToDirectly)
{
    // A plain run to standard output gives the bytes that the other routes must match.
    const ToolRun expected = runTool(kReport, {knowledgeBase});
    ASSERT_EQ(expected.exitCode, 0);
    // Standard output is a pipe here.
    const ToolRun throughStdout =
        runTool(kReport, {QStringLiteral("--output"), QStringLiteral("/dev/stdout"), knowledgeBase});
    EXPECT_EQ(throughStdout.exitCode, 0) << throughStdout.err.toStdString();
    EXPECT_EQ(throughStdout.out, expected.out);

    ASSERT_TRUE(makeNamedPipe(output));
    // Opened without waiting for a writer; the report fits the pipe's buffer.
    const int reader = ::open(QFile::encodeName(output).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ToolRun intoPipe = runTool(kReport, {QStringLiteral("--output"), output, knowledgeBase});
    // The buffer is one byte longer than the expected report, so any extra byte would show in the
    // comparison.
    QByteArray received(expected.out.size() + 1, '\0');
    const ssize_t got = ::read(reader, received.data(), static_cast<size_t>(received.size()));
    ::close(reader);
    EXPECT_EQ(intoPipe.exitCode, 0) << intoPipe.err.toStdString();
    // A failed read counts as nothing received.
    EXPECT_EQ(received.left(got < 0 ? 0 : got), expected.out);
    // The FIFO must still be a FIFO, not replaced by a regular file.
    EXPECT_EQ(kindAt(output), S_IFIFO);
    EXPECT_EQ(outputFolder(), QStringList{QStringLiteral("report.txt")});
}

TEST_F(ToolOutputTest, AnOutputThatCannotBeWrittenStaysAsItWas)
{
    struct Case {
        const char *label;
        std::function<bool()> make;
        mode_t kind;
    };
    const QByteArray name = QFile::encodeName(output);
    // Each case puts an object at the output path that the report cannot be written to. The three
    // objects are a FIFO with no reader, a bound Unix socket, and a symbolic link named report.txt
    // that points to itself.
    const Case cases[] = {
        {"a named pipe nobody reads", [&] { return makeNamedPipe(output); }, S_IFIFO},
        {"a socket",
         [&] {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // sun_path needs room for the name plus its terminating zero; a longer path makes
             // make() return false, and the case is skipped.
             if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
                 return false;
             std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         },
         S_IFSOCK},
        {"a loop of links", [&] { return ::symlink("report.txt", name.constData()) == 0; }, S_IFLNK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Removing the output first clears the object the previous case left there.
        QFile::remove(output);
        if (!c.make())
            continue;
        const ToolRun run = runTool(kReport, {QStringLiteral("--output"), output, knowledgeBase});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(Messages::kReportCreationFailed)) << run.err.toStdString();
        // The object must keep its kind, showing the tool did not replace it.
        EXPECT_EQ(kindAt(output), c.kind);
        EXPECT_EQ(outputFolder(), QStringList{QStringLiteral("report.txt")});
    }
}

}  // namespace

// The writer behind Save Project and the reports: what it does with every
// kind of target, and that a failure anywhere leaves the old file and no
// stray file behind.

#include "io/durablefile.h"
#include "io/replacefilestogether.h"
#include "knowledgebasefixture.h"
#include "qstringprinter.h"
#include "syncfault.h"
#include "writecommandfailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>

namespace {

// Repeated four times so the old contents are longer than kNewBytes: a write that overwrote in
// place without truncating would leave old bytes after the new ones and fail the comparisons.
const QByteArray kOldBytes =
    QByteArray("the old file, longer than the new one and still whole afterwards\n").repeated(4);
const QByteArray kNewBytes = QByteArrayLiteral("the new file\r\n");

// Gives the byte form of a Qt path that the POSIX calls below take.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The kind of file at path, not following a link; 0 when there is none.
mode_t kindAt(const QString &path)
{
    struct stat status = {};
    // Masking with S_IFMT keeps only the type bits, so the result compares directly with S_IFREG,
    // S_IFLNK and the like.
    return ::lstat(encoded(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Creates a symbolic link at "at" holding target as given; a relative target resolves against the
// link's own folder.
bool link(const QString &target, const QString &at)
{
    return ::symlink(encoded(target).constData(), encoded(at).constData()) == 0;
}

// A socket file at path; it stays after the socket is closed.
bool makeSocket(const QString &path)
{
    const QByteArray name = encoded(path);
    sockaddr_un address{};
    // The name must fit sun_path with room for a terminating zero, which the zeroed address
    // supplies; longer names are refused instead of cut.
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind runs only on a valid descriptor; the descriptor is closed either way and the result is
    // whether bind succeeded.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// A device node of the kind of /dev/null (minor 3) or /dev/full (minor 7),
// where the system lets this user make one that works.
bool makeMemoryDevice(const QString &path, unsigned minor)
{
    // Fails without the privilege to create device nodes; the case is then skipped.
    if (::mknod(encoded(path).constData(), S_IFCHR | 0666, makedev(1, minor)) != 0)
        return false;
    // Opening for writing checks that the node can be used as well as made; when it cannot, the
    // case is skipped.
    const int fd = ::open(encoded(path).constData(), O_WRONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

class DurableFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Runs even after a failed assertion, so a fault left set by one test cannot reach the next.
    void TearDown() override { setSyncFault(SyncFault::None); }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString target() const { return path(QStringLiteral("target")); }

    // Everything in the folder, hidden files included.
    QStringList entries(const QString &folder) const
    {
        // Sorted by name so the result compares directly with a sorted QStringList; hidden and
        // system entries count so a leftover file is seen whatever its name or kind.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
    }
    QStringList entries() const { return entries(dir.path()); }

    // Removed with its contents when the fixture is destroyed, so each test starts in an empty
    // folder.
    QTemporaryDir dir;
};

// --- what the path names ------------------------------------------------------

struct TargetCase {
    const char *label;
    // Puts "target" (and what it needs) into the folder; false where this
    // system or user cannot make it.
    std::function<bool(const QDir &)> make;
    // What WriteFileDurably must return for this target.
    bool written;
    mode_t kindAfter;      // what stands at "target" afterwards
    // Relative to the case folder; null where no regular file receives the bytes.
    const char *readBack;  // where the new bytes can be read, if anywhere
};

QString at(const QDir &folder, const char *name)
{
    return folder.filePath(QString::fromLatin1(name));
}

// Three groups: targets the write follows to a regular file (nothing, a file, links, including one
// to a file not yet there), targets it must refuse (folders, links to folders or nowhere, link
// loops, an unread pipe, a socket, a full device), and a device that takes the bytes where nothing
// can be read back.
const TargetCase kTargetCases[] = {
    {"nothing there yet", [](const QDir &) { return true; }, true, S_IFREG, "target"},
    {"a longer regular file",
     [](const QDir &d) {
         writeFile(at(d, "target"), kOldBytes);
         return true;
     },
     true, S_IFREG, "target"},
    {"a link to a file: the file is replaced, the link stays",
     [](const QDir &d) {
         writeFile(at(d, "file"), kOldBytes);
         return link(QStringLiteral("file"), at(d, "target"));
     },
     true, S_IFLNK, "file"},
    {"a link to a link to a file",
     [](const QDir &d) {
         writeFile(at(d, "file"), kOldBytes);
         // The middle link holds an absolute path, so the chain mixes relative and absolute link
         // targets.
         return link(QStringLiteral("file"), at(d, "middle")) && link(at(d, "middle"), at(d, "target"));
     },
     true, S_IFLNK, "file"},
    {"a link to a file not there yet", [](const QDir &d) { return link(QStringLiteral("new file"), at(d, "target")); },
     true, S_IFLNK, "new file"},
    {"a link into a missing folder",
     [](const QDir &d) { return link(QStringLiteral("nowhere/file"), at(d, "target")); }, false, S_IFLNK, nullptr},
    {"a folder", [](const QDir &d) { return d.mkdir(QStringLiteral("target")); }, false, S_IFDIR, nullptr},
    {"a link to a folder",
     [](const QDir &d) { return d.mkdir(QStringLiteral("folder")) && link(QStringLiteral("folder"), at(d, "target")); },
     false, S_IFLNK, nullptr},
    {"a link to itself", [](const QDir &d) { return link(QStringLiteral("target"), at(d, "target")); }, false, S_IFLNK,
     nullptr},
    {"a loop of two links",
     [](const QDir &d) {
         return link(QStringLiteral("other"), at(d, "target")) && link(QStringLiteral("target"), at(d, "other"));
     },
     false, S_IFLNK, nullptr},
    {"a named pipe nobody reads", [](const QDir &d) { return makeNamedPipe(at(d, "target")); }, false, S_IFIFO,
     nullptr},
    {"a socket", [](const QDir &d) { return makeSocket(at(d, "target")); }, false, S_IFSOCK, nullptr},
    {"a device that takes everything (like /dev/null)",
     [](const QDir &d) { return makeMemoryDevice(at(d, "target"), 3); }, true, S_IFCHR, nullptr},
    {"a device that is always full (like /dev/full)",
     [](const QDir &d) { return makeMemoryDevice(at(d, "target"), 7); }, false, S_IFCHR, nullptr},
};

TEST_F(DurableFileTest, WritesWhatThePathNamesAndLeavesNothingElseBehind)
{
    int index = 0;
    for (const TargetCase &c : kTargetCases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own folder, so what one case leaves cannot show up in another's
        // listing.
        const QString folderName = QStringLiteral("case %1").arg(index++);
        ASSERT_TRUE(QDir(dir.path()).mkdir(folderName));
        const QDir folder(path(folderName));
        if (!c.make(folder)) {
            // Printed in gtest's style instead of GTEST_SKIP, which would end the whole loop.
            std::printf("[  SKIPPED ] %s: this system or user cannot make it\n", c.label);
            continue;
        }
        // The listing before the write is what must remain afterwards, plus any file the write
        // creates.
        QStringList expected = entries(folder.path());
        const QString readBack = c.readBack ? folder.filePath(QString::fromLatin1(c.readBack)) : QString();
        // Old contents are kept where a file already stands at the read-back path, to check later
        // that a refused write left them alone.
        const QByteArray before = readBack.isEmpty() || !QFile::exists(readBack) ? QByteArray() : readFile(readBack);

        EXPECT_EQ(WriteFileDurably(folder.filePath(QStringLiteral("target")), kNewBytes), c.written);

        EXPECT_EQ(kindAt(folder.filePath(QStringLiteral("target"))), c.kindAfter);
        if (c.written && c.readBack) {
            EXPECT_EQ(readFile(readBack), kNewBytes);
            // Writing through a link to a missing file creates that file, e.g. "new file"; it
            // joins the expected listing, re-sorted to match the order entries gives.
            if (!expected.contains(QString::fromLatin1(c.readBack))) {
                expected << QString::fromLatin1(c.readBack);
                expected.sort();
            }
        } else if (!readBack.isEmpty() && !before.isEmpty()) {
            // A refused write must leave the old bytes as they were.
            EXPECT_EQ(readFile(readBack), before);
        }
        // An exact match also proves no temporary file was left behind.
        EXPECT_EQ(entries(folder.path()), expected);
    }
}

TEST_F(DurableFileTest, APipeWithAReaderGetsTheBytesAndStaysAPipe)
{
    ASSERT_TRUE(makeNamedPipe(target()));
    // Opened without waiting for a writer; the bytes fit the pipe's buffer.
    const int reader = ::open(encoded(target()).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteFileDurably(target(), kNewBytes));
    // One byte larger than expected, so any extra bytes the write sent would be read and fail the
    // comparison.
    QByteArray received(kNewBytes.size() + 1, '\0');
    const ssize_t got = ::read(reader, received.data(), static_cast<size_t>(received.size()));
    ::close(reader);
    // A failed read counts as nothing received.
    EXPECT_EQ(received.left(got < 0 ? 0 : got), kNewBytes);
    EXPECT_EQ(kindAt(target()), S_IFIFO);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("target")});
}

TEST_F(DurableFileTest, AFileWithoutANameOfItsOwnIsRefused)
{
    // Reached through /proc only; there is no folder to rename a new file in.
    const int fd = ::memfd_create("nameless", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, kOldBytes.constData(), static_cast<size_t>(kOldBytes.size())), kOldBytes.size());
    // The /proc link still reaches the file, so the old contents are read back through the same
    // path after the refusal.
    const QString nameless = QStringLiteral("/proc/self/fd/%1").arg(fd);
    EXPECT_FALSE(WriteFileDurably(nameless, kNewBytes));
    EXPECT_EQ(readFile(nameless), kOldBytes);
    ::close(fd);
}

TEST_F(DurableFileTest, ReplacesAnExistingFileWhateverTheLengthOfItsName)
{
    // 255 bytes is the longest name most file systems allow; the temporary
    // file beside it must fit as well.
    for (int length : {1, 200, 248, 249, 250, 254, 255}) {
        SCOPED_TRACE(length);
        const QString name(length, QLatin1Char('n'));
        writeFile(path(name), kOldBytes);
        EXPECT_TRUE(WriteFileDurably(path(name), kNewBytes));
        EXPECT_EQ(readFile(path(name)), kNewBytes);
        EXPECT_EQ(entries(), QStringList{name});
        // Removed after each length so the next round's listing holds only its own name.
        QFile::remove(path(name));
    }
}

TEST_F(DurableFileTest, AReplacedFileKeepsItsPermissions)
{
    writeFile(target(), kOldBytes);
    ASSERT_EQ(::chmod(encoded(target()).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileDurably(target(), kNewBytes));
    struct stat status = {};
    ASSERT_EQ(::stat(encoded(target()).constData(), &status), 0);
    // 07777 keeps setuid, setgid and sticky bits with the permissions, so an extra bit on the
    // replacement fails the check too.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(DurableFileTest, AReadOnlyFileIsNotReplaced)
{
    // Root passes permission checks, so the write would succeed there.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    writeFile(target(), kOldBytes);
    ASSERT_TRUE(QFile::setPermissions(target(), QFile::ReadOwner));
    EXPECT_FALSE(WriteFileDurably(target(), kNewBytes));
    EXPECT_EQ(readFile(target()), kOldBytes);
    // No temporary file may remain after the refusal.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("target")});
}

// --- a failed sync --------------------------------------------------------------

TEST_F(DurableFileTest, AFailedSyncFailsTheWrite)
{
    struct Case {
        const char *label;
        SyncFault fault;
        bool oldFileStays;  // a folder is synced once the new file is in place
    };
    const Case cases[] = {
        {"the file's data", SyncFault::DataFails, true},
        {"the folder", SyncFault::FolderFails, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each round starts from the old file, since the folder round may leave the new one in
        // place.
        writeFile(target(), kOldBytes);
        // The fault is on only around the call, so the checks that follow read files normally.
        setSyncFault(c.fault);
        EXPECT_FALSE(WriteFileDurably(target(), kNewBytes));
        setSyncFault(SyncFault::None);
        // When the folder sync fails the rename has already happened, so the contents at target
        // are not checked, only the listing.
        if (c.oldFileStays) {
            EXPECT_EQ(readFile(target()), kOldBytes);
        }
        EXPECT_EQ(entries(), QStringList{QStringLiteral("target")});
    }
}

// A set of files written together (an import's paras.txt and matrices.txt)
// ends as it was whichever sync fails, also when the failing write had
// already put its new file in place.
TEST_F(DurableFileTest, AFailedSyncLeavesASetOfFilesAsItWas)
{
    const QString kept = path(QStringLiteral("kept.txt"));
    const QString fresh = path(QStringLiteral("fresh.txt"));
    for (SyncFault fault : {SyncFault::DataFails, SyncFault::FolderFails}) {
        SCOPED_TRACE(fault == SyncFault::DataFails ? "the file's data" : "the folder");
        writeFile(kept, kOldBytes);
        setSyncFault(fault);
        // Both faults strike the first file, so fresh.txt is never created and outcome.path names
        // kept.txt; with FolderFails kept.txt already holds the new bytes when the sync fails, and
        // the old ones must come back.
        const FileSetOutcome outcome = ReplaceFilesTogether({{kept, kNewBytes}, {fresh, kNewBytes}});
        setSyncFault(SyncFault::None);
        EXPECT_EQ(outcome.result, FileSetOutcome::Result::WriteFailed);
        EXPECT_EQ(outcome.path, kept);
        EXPECT_EQ(readFile(kept), kOldBytes);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("kept.txt")});
    }
}

// The commands show their failure messages and keep the old file.
TEST_F(DurableFileTest, AFailedSyncIsTheCommandsWriteFailure)
{
    // Each write command is run through this wrapper, which turns the data-sync fault on for that
    // command alone.
    ExpectWriteCommandsFail(dir.path(), target(), kOldBytes, [](const std::function<void()> &command) {
        setSyncFault(SyncFault::DataFails);
        command();
        setSyncFault(SyncFault::None);
    });
}

// --- killed and concurrent writes -------------------------------------------------

// Runs body in a child process and gives its wait status.
int inChild(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    // _exit ends the child without destructors or exit handlers, so its copy of the fixture does
    // not delete the shared temporary folder.
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    // The raw wait status lets callers tell a normal exit from death by a signal.
    return status;
}

TEST_F(DurableFileTest, AWriteKilledBeforeItsRenameLeavesAFileTheNextWriteRemoves)
{
    writeFile(target(), kOldBytes);
    const int status = inChild([&] {
        // The fault kills the child at the data sync, after its temporary file exists but before
        // it is renamed over target.
        setSyncFault(SyncFault::KillAtData);
        return WriteFileDurably(target(), kNewBytes) ? 0 : 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at the sync";
    EXPECT_EQ(readFile(target()), kOldBytes);
    // Target and the killed write's temporary file.
    ASSERT_EQ(entries().size(), 2) << "the killed write's file is left beside the target";

    // A write to another target in the same folder leaves it alone.
    ASSERT_TRUE(WriteFileDurably(path(QStringLiteral("other")), kNewBytes));
    // Other, target and the leftover from the killed write.
    EXPECT_EQ(entries().size(), 3);

    // The next write to the same target also removes that leftover.
    EXPECT_TRUE(WriteFileDurably(target(), kNewBytes));
    EXPECT_EQ(readFile(target()), kNewBytes);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("other"), QStringLiteral("target")}));
}

// A target its writer will not write again (that writer was killed) gets its
// abandoned files removed without a write; a write under way keeps its own.
TEST_F(DurableFileTest, AbandonedTemporariesGoWithoutAWriteThoseOfAWriteUnderWayStay)
{
    writeFile(target(), kOldBytes);
    const int killed = inChild([&] {
        setSyncFault(SyncFault::KillAtData);
        return WriteFileDurably(target(), kNewBytes) ? 0 : 1;
    });
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << "killed at the sync";
    const QString other = path(QStringLiteral("other"));
    const int otherKilled = inChild([&] {
        setSyncFault(SyncFault::KillAtData);
        return WriteFileDurably(other, kNewBytes) ? 0 : 1;
    });
    ASSERT_TRUE(WIFSIGNALED(otherKilled));
    // Target plus one temporary file per killed write; other itself never appears because its
    // write died before its rename.
    ASSERT_EQ(entries().size(), 3);

    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        // The child's write stops at its data sync, sends a byte on ready and waits for one on go.
        setSyncFault(SyncFault::WaitAtData, ready[1], go[0]);
        ::_exit(WriteFileDurably(target(), kNewBytes) ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    // The parent closed its copy of ready's write end, so if the child dies before signalling this
    // read returns 0 instead of hanging.
    const bool childWaits = ::read(ready[0], &byte, 1) == 1;
    EXPECT_TRUE(childWaits) << "the other write reached its sync";

    // When the child waits the folder holds four entries here: target, the killed write's file,
    // other's leftover and the waiting write's file.
    RemoveAbandonedTemporaries(target());
    // The killed write's file is gone, the waiting write's stays, and so
    // does what another target's write left.
    EXPECT_EQ(entries().size(), childWaits ? 3 : 2);
    // The cleanup renames nothing, so target keeps its old bytes.
    EXPECT_EQ(readFile(target()), kOldBytes);

    // The child is let go only if it reported reaching its sync; both pipes are then closed and
    // the child reaped.
    if (childWaits && ::write(go[1], "x", 1) != 1)
        ADD_FAILURE() << "the waiting write could not be let go on";
    ::close(go[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Released, the child finishes its write and exits with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(target()), kNewBytes);
    EXPECT_EQ(entries().size(), 2) << "the target and the other target's abandoned file";
    // Cleanup for other removes the file its killed write left.
    RemoveAbandonedTemporaries(other);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("target")});
}

TEST_F(DurableFileTest, AWriteInProgressKeepsItsFileWhileAnotherWriteToTheSameTargetRuns)
{
    writeFile(target(), kOldBytes);
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    // Differs from kNewBytes so the final contents show which write renamed last.
    const QByteArray childBytes = QByteArrayLiteral("written by the slower write\n");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        setSyncFault(SyncFault::WaitAtData, ready[1], go[0]);
        ::_exit(WriteFileDurably(target(), childBytes) ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    const bool childWaits = ::read(ready[0], &byte, 1) == 1;
    EXPECT_TRUE(childWaits) << "the other write reached its sync";

    // Runs to completion while the child is held with its own temporary file, which this write
    // must neither use nor remove.
    EXPECT_TRUE(WriteFileDurably(target(), kNewBytes));
    EXPECT_EQ(readFile(target()), kNewBytes);
    EXPECT_EQ(entries().size(), childWaits ? 2 : 1) << "the other write's file is still there";

    // A write to a pipe whose reader has gone would end this test program.
    if (childWaits && ::write(go[1], "x", 1) != 1)
        ADD_FAILURE() << "the other write could not be let go on";
    ::close(go[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child renames last, so its bytes win and its temporary file is gone.
    EXPECT_EQ(readFile(target()), childBytes);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("target")});
}

TEST_F(DurableFileTest, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProgram)
{
    writeFile(target(), kOldBytes);
    const int status = inChild([&] {
        struct rlimit limit {
        };
        // Limits file size to 4096 bytes in the child; going past it raises SIGXFSZ, whose default
        // action ends the process.
        limit.rlim_cur = limit.rlim_max = 4096;
        // Exit code 2 marks a limit that could not be set, distinct from 1 for a failed write.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        // The test expects this write of kMatrixSetBytes bytes to fail under the limit and so exit
        // with 1.
        return WriteFileDurably(target(), QByteArray(kMatrixSetBytes, '\x01')) ? 0 : 1;
    });
    // Death by any signal fails here and names that signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(target()), kOldBytes);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("target")});
}

}  // namespace

// The writer behind Save Project and the reports on Windows: a file is
// replaced only by a complete new one, and every refusal keeps the old file
// and leaves no stray file behind. Run under Wine on Linux; what Wine cannot
// show is skipped with the reason.

#include "io/durablefile.h"
#include "io/temporarynames.h"
#include "knowledgebasefixture.h"
#include "qstringprinter.h"
#include "writecommandfailures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <windows.h>

namespace {

const QByteArray kOldBytes =
    QByteArray("the old file, longer than the new one and still whole afterwards\r\n").repeated(4);
const QByteArray kNewBytes = QByteArrayLiteral("the new file\r\n");

// A folder on a small volume that the test may fill up, given by the script
// that runs the tests (scripts/windows/build.sh mounts one).
constexpr char kSmallVolumeVariable[] = "QUENDREL_TEST_SMALL_VOLUME";

std::wstring wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// An open handle on a file, as another program would hold it.
using HeldFile = std::unique_ptr<void, decltype(&CloseHandle)>;

HeldFile hold(const QString &path, DWORD access, DWORD sharing)
{
    const HANDLE handle =
        CreateFileW(wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return HeldFile(handle == INVALID_HANDLE_VALUE ? nullptr : handle, &CloseHandle);
}

class DurableFileWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString target() const { return path(QStringLiteral("target")); }

    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
    }
    QStringList entries() const { return entries(dir.path()); }

    QTemporaryDir dir;
};

TEST_F(DurableFileWindowsTest, WritesANewFileAndReplacesALongerOneWhole)
{
    ASSERT_TRUE(WriteFileDurably(target(), kOldBytes));
    EXPECT_EQ(readFile(target()), kOldBytes);
    ASSERT_TRUE(WriteFileDurably(target(), kNewBytes));
    EXPECT_EQ(readFile(target()), kNewBytes) << "exactly the new bytes, no CR LF added, nothing of the old left";
    EXPECT_EQ(entries(), QStringList{QStringLiteral("target")});
}

// What a durable write to the target names its temporary file: the prefix
// made from the name's UTF-16 code units, then 6 characters.
QString temporaryFor(const QString &target, const char *end)
{
    const QFileInfo info(target);
    QByteArray units;
    for (const QChar c : info.fileName()) {
        units.append(static_cast<char>(c.unicode() & 0xFF));
        units.append(static_cast<char>(c.unicode() >> 8));
    }
    return info.absolutePath() + QLatin1Char('/') + QString::fromLatin1(TemporaryNames::prefixFor(units)) +
           QLatin1String(end);
}

// A target its writer will not write again gets the files of its killed
// writes removed without a write; the file a write holds open stays.
TEST_F(DurableFileWindowsTest, AbandonedTemporariesGoWithoutAWriteThoseOfAWriteUnderWayStay)
{
    writeFile(target(), kOldBytes);
    const QString abandoned = temporaryFor(target(), "abcdef");
    const QString held = temporaryFor(target(), "ghijkl");
    const QString othersTarget = temporaryFor(path(QStringLiteral("other")), "abcdef");
    for (const QString &file : {abandoned, held, othersTarget})
        writeFile(file, QByteArrayLiteral("half a write"));
    {
        const HeldFile writing = hold(held, GENERIC_WRITE, 0);
        ASSERT_TRUE(writing);
        RemoveAbandonedTemporaries(target());
        EXPECT_FALSE(QFile::exists(abandoned));
        EXPECT_TRUE(QFile::exists(held));
        EXPECT_TRUE(QFile::exists(othersTarget));
        EXPECT_EQ(readFile(target()), kOldBytes);
    }
    RemoveAbandonedTemporaries(target());
    EXPECT_FALSE(QFile::exists(held));
}

// --- refusals ------------------------------------------------------------------

struct RefusalCase {
    const char *label;
    const char *target;
    // Makes "target" what the case needs; what it returns is held until the
    // write has been tried.
    std::function<std::shared_ptr<void>(const QString &target)> make;
    bool oldFileThere;
};

const RefusalCase kRefusals[] = {
    {"a read-only file", "target",
     [](const QString &target) {
         writeFile(target, kOldBytes);
         EXPECT_TRUE(SetFileAttributesW(wide(target).c_str(), FILE_ATTRIBUTE_READONLY));
         return std::shared_ptr<void>();
     },
     true},
    {"a folder", "target",
     [](const QString &target) {
         EXPECT_TRUE(QDir().mkdir(target));
         return std::shared_ptr<void>();
     },
     false},
    {"a file another program holds open for reading only, as an editor that locks it does", "target",
     [](const QString &target) -> std::shared_ptr<void> {
         writeFile(target, kOldBytes);
         HeldFile held = hold(target, GENERIC_READ, FILE_SHARE_READ);
         EXPECT_TRUE(held) << "the file could not be held";
         return held;
     },
     true},
    {"a file another program holds open, letting others read and write but not delete it", "target",
     [](const QString &target) -> std::shared_ptr<void> {
         writeFile(target, kOldBytes);
         HeldFile held = hold(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
         EXPECT_TRUE(held) << "the file could not be held";
         return held;
     },
     true},
    {"a file in a folder that does not exist", "missing/target",
     [](const QString &) { return std::shared_ptr<void>(); }, false},
};

TEST_F(DurableFileWindowsTest, RefusesAndKeepsTheOldFile)
{
    for (const RefusalCase &c : kRefusals) {
        SCOPED_TRACE(c.label);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString target = folder.filePath(QString::fromLatin1(c.target));
        {
            const std::shared_ptr<void> held = c.make(target);
            const QStringList made = entries(folder.path());
            EXPECT_FALSE(WriteFileDurably(target, kNewBytes));
            EXPECT_EQ(entries(folder.path()), made) << "no temporary file left behind";
        }
        if (c.oldFileThere) {
            EXPECT_EQ(readFile(target), kOldBytes);
        }
        SetFileAttributesW(wide(target).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(DurableFileWindowsTest, AFullDiskFailsTheWriteAndKeepsTheOldFile)
{
    const QString volume = qEnvironmentVariable(kSmallVolumeVariable);
    if (volume.isEmpty())
        GTEST_SKIP() << "Wine shows a full disk only on a small volume, and " << kSmallVolumeVariable
                     << " names none (scripts/windows/build.sh mounts one when it runs as root)";
    QTemporaryDir folder(volume + QStringLiteral("/full-disk-XXXXXX"));
    ASSERT_TRUE(folder.isValid()) << volume.toStdString();
    const QString target = folder.filePath(QStringLiteral("target.dtt"));
    writeFile(target, kOldBytes);

    // Everything the volume has left goes to a file of its own.
    {
        QFile filler(folder.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        qint64 total = 0;
        while (filler.write(block) == block.size() && total < (qint64(1) << 30))
            total += block.size();
        // What a smaller write still fits.
        while (filler.write(block.left(1)) == 1) {
        }
    }
    const QStringList full = entries(folder.path());
    const QByteArray large(14065, '\1');
    EXPECT_FALSE(WriteFileDurably(target, large));
    EXPECT_EQ(readFile(target), kOldBytes);
    EXPECT_EQ(entries(folder.path()), full) << "no temporary file left behind";
    QFile::remove(folder.filePath(QStringLiteral("filler")));
}

// A user folder with spaces and letters outside ASCII, written through a
// path with backslashes; a path longer than MAX_PATH as well.
TEST_F(DurableFileWindowsTest, PathsWithBackslashesSpacesAndNonAsciiLetters)
{
    const QString documents = dir.path() + QStringLiteral("/Users/Jos\u00e9 M\u00fcller/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString report = QDir::toNativeSeparators(documents + QStringLiteral("/Stra\u00dfen report 1.txt"));
    ASSERT_TRUE(report.contains(QLatin1Char('\\')));
    EXPECT_TRUE(WriteFileDurably(report, kOldBytes));
    EXPECT_TRUE(WriteFileDurably(report, kNewBytes));
    EXPECT_EQ(readFile(report), kNewBytes);
    EXPECT_EQ(entries(documents), QStringList{QStringLiteral("Stra\u00dfen report 1.txt")});

    QString deep = dir.path();
    while (deep.size() < MAX_PATH + 20)
        deep += QStringLiteral("/a folder with a long name");
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longPath = QDir::toNativeSeparators(deep + QStringLiteral("/project.dtt"));
    EXPECT_TRUE(WriteFileDurably(longPath, kOldBytes));
    EXPECT_TRUE(WriteFileDurably(longPath, kNewBytes));
    EXPECT_EQ(readFile(longPath), kNewBytes);
}

TEST_F(DurableFileWindowsTest, TheNullDeviceTakesTheBytes)
{
    EXPECT_TRUE(WriteFileDurably(QStringLiteral("NUL"), kNewBytes));
}

// Save Project and a report show their messages and keep the old file.
TEST_F(DurableFileWindowsTest, ARefusedWriteIsTheCommandsWriteFailure)
{
    ExpectWriteCommandsFail(dir.path(), target(), kOldBytes, [&](const std::function<void()> &command) {
        const HeldFile held = hold(target(), GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(held);
        command();
    });
}

}  // namespace

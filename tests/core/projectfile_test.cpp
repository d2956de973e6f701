/*
 * Tests reading and writing one matrix set as a project file. It covers the fixed offsets and
 * row-by-row layout, the exact-size rule, keeping every byte value, and refusing paths that cannot
 * be read. It also checks that a failed write leaves the old file intact with nothing else beside
 * it. patterned() fills the matrices so that a byte out of place shows up as a wrong cell.
 */
#include "formats/projectfile.h"
#include "knowledgebasefixture.h"
#include "permissionbits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

namespace {

// Working matrices whose cells tell their matrix, row and column apart.
ScreeningModel patterned()
{
    // A cell is 1 when (matrix index × 31 + row × 7 + column) is divisible by 5, and 0 otherwise.
    // For a matrix of index 0, row 0 is 1 at columns 0, 5, 10 and so on, while row 1 is 1 at
    // columns 3, 8, and so on.
    MatrixSet cells;
    for (Matrix m : kAllMatrices) {
        RelationMatrix &matrix = cells[m];
        for (int r = 0; r < matrix.rows(); ++r) {
            for (int c = 0; c < matrix.columns(); ++c)
                matrix.setCell(r, c, static_cast<unsigned char>((static_cast<int>(m) * 31 + r * 7 + c) % 5 == 0));
        }
    }
    ScreeningModel model;
    model.setWorkingMatrices(cells);
    return model;
}

class ProjectFileTest : public ::testing::Test
{
protected:
    QString path(const char *name = "project.dtt") const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(ProjectFileTest, StoresTheSixMatricesRowByRowAtTheirOffsets)
{
    const ScreeningModel model = patterned();
    ASSERT_TRUE(ProjectFile::write(path(), model.workingBlock()));
    const QByteArray bytes = readFile(path());
    ASSERT_EQ(bytes.size(), 14065);

    const std::pair<Matrix, int> offsets[] = {
        {Matrix::GoalObjective, 0},          {Matrix::StrategyObjective, 276}, {Matrix::StrategyCondition, 506},
        {Matrix::StrategyContractTerm, 766}, {Matrix::MeasureObjective, 856},  {Matrix::MeasureSpecific, 2029},
    };
    // Each matrix is stored row by row from its offset. For example, row 2, column 3 of a
    // 10-column matrix starting at 276 sits at byte 276 + 2 × 10 + 3 = 299.
    for (const auto &[m, offset] : offsets) {
        SCOPED_TRACE(matrixKey(m));
        const RelationMatrix &matrix = model.workingMatrices()[m];
        for (int r = 0; r < matrix.rows(); ++r) {
            for (int c = 0; c < matrix.columns(); ++c)
                ASSERT_EQ(static_cast<unsigned char>(bytes[offset + r * matrix.columns() + c]), matrix.cell(r, c))
                    << "row " << r << ", column " << c;
        }
    }

    const std::optional<QByteArray> read = ProjectFile::read(path());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bytes);
}

TEST_F(ProjectFileTest, SavingOverALongerFileLeavesExactlyOneSet)
{
    // The old file is three sets long, so the comparison proves the write truncates it to exactly
    // one.
    writeFile(path(), QByteArray(3 * kMatrixSetBytes, '\x01'));
    const QByteArray block = patterned().workingBlock();
    ASSERT_TRUE(ProjectFile::write(path(), block));
    EXPECT_EQ(readFile(path()), block);
}

TEST_F(ProjectFileTest, KeepsEveryByteValueItReads)
{
    QByteArray block(kMatrixSetBytes, '\0');
    // Byte i holds i mod 256, so all 256 values appear, including 0 and values above 127.
    for (int i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i % 256);
    writeFile(path(), block);
    const std::optional<QByteArray> read = ProjectFile::read(path());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, block);
}

TEST_F(ProjectFileTest, RefusesAnythingButOneFullSet)
{
    struct Case {
        const char *label;
        qsizetype size;
    };
    const Case cases[] = {
        {"empty", 0},
        {"one byte short", kMatrixSetBytes - 1},
        {"one byte long", kMatrixSetBytes + 1},
        {"twice as long", 2 * kMatrixSetBytes},
        {"huge", 64 * 1024 * 1024},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(path(), QByteArray(c.size, '\x01'));
        EXPECT_FALSE(ProjectFile::read(path()));
    }
}

TEST_F(ProjectFileTest, RefusesWhatCannotBeRead)
{
    EXPECT_FALSE(ProjectFile::read(path("missing.dtt")));
    // A folder and an empty path must be refused just like a missing file.
    EXPECT_FALSE(ProjectFile::read(dir.path()));
    EXPECT_FALSE(ProjectFile::read(QString()));
    // A pipe with no writer would block the reader for good.
    const QString fifo = path("pipe.dtt");
    // The pipe check runs only where a named pipe can be made. Reading must return a refusal
    // rather than wait for a writer.
    if (makeNamedPipe(fifo)) {
        EXPECT_FALSE(ProjectFile::read(fifo));
    }
}

TEST_F(ProjectFileTest, RefusesAFileWithoutReadPermission)
{
    if (const char *why = permissionBitsIgnored())
        GTEST_SKIP() << why;
    writeFile(path(), QByteArray(kMatrixSetBytes, '\x01'));
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::WriteOwner));
    EXPECT_FALSE(ProjectFile::read(path()));
}

TEST_F(ProjectFileTest, RefusesABlockOfTheWrongSize)
{
    // A block one byte short is refused before any file is created.
    EXPECT_FALSE(ProjectFile::write(path(), QByteArray(kMatrixSetBytes - 1, '\0')));
    EXPECT_FALSE(QFile::exists(path()));
}

// A failed save leaves what was there, and no stray file beside it.
class FailedProjectWrite : public ProjectFileTest
{
protected:
    // The old bytes must be intact, and the folder, hidden entries included, must hold nothing but
    // project.dtt.
    void expectOnlyTheOldFile()
    {
        EXPECT_EQ(readFile(path()), oldBytes);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("project.dtt")});
    }

    const QByteArray oldBytes = QByteArray("an older project, shorter than a full set");
    const QByteArray block = patterned().workingBlock();
};

TEST_F(FailedProjectWrite, IntoAMissingFolder)
{
    // A write into a missing folder must not create that folder.
    EXPECT_FALSE(ProjectFile::write(dir.filePath(QStringLiteral("no such folder/project.dtt")), block));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no such folder"))));
}

TEST_F(FailedProjectWrite, OverAFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dtt")));
    EXPECT_FALSE(ProjectFile::write(path("folder.dtt"), block));
    EXPECT_TRUE(QFileInfo(path("folder.dtt")).isDir());
}

TEST_F(FailedProjectWrite, WhenTheDiskFillsUpHalfWay)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit; durablefile_windows_test fills a small volume instead";
#else
    writeFile(path(), oldBytes);
    // A file size limit below one set makes the write fail part-way, as a
    // full disk would; the signal it raises is ignored so that write() fails.
    struct rlimit saved {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = ProjectFile::write(path(), block);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    expectOnlyTheOldFile();
#endif
}

TEST_F(FailedProjectWrite, IntoAReadOnlyFolder)
{
    if (const char *why = permissionBitsIgnored())
        GTEST_SKIP() << why;
    writeFile(path(), oldBytes);
    // The folder becomes read-only, so no entry can be created, removed or renamed in it. Write
    // permission comes back right after the call, so the folder can still be cleaned up.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool written = ProjectFile::write(path(), block);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(written);
    expectOnlyTheOldFile();
}

}  // namespace

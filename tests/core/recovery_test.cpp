// The recovery records: their file format, the folder where each running
// program keeps its own, and the writer that keeps one up to date.

#include "io/temporarynames.h"
#include "knowledgebasefixture.h"
#include "model/knowledgebase.h"
#include "qstringprinter.h"
#include "recovery/recoveryfolder.h"
#include "recovery/recoveryrecord.h"
#include "recovery/recoverywriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Cells that differ from one record to the next.
QByteArray matricesNumbered(int n)
{
    QByteArray matrices(kMatrixSetBytes, '\0');
    for (int i = n % 7; i < kMatrixSetBytes; i += 7 + n)
        matrices[i] = 1;
    return matrices;
}

RecoveryRecord sampleRecord(int n = 0, std::optional<QString> project = QStringLiteral("/home/ana/screening.dtt"))
{
    RecoveryRecord record;
    record.matrices = matricesNumbered(n);
    record.project = std::move(project);
    record.knowledgeBaseFolder = QStringLiteral("/usr/share/quendrel");
    record.fingerprint = QCryptographicHash::hash(QByteArray::number(n), QCryptographicHash::Sha256);
    record.time = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000 + n * 1000, Qt::UTC);
    return record;
}

// --- the file format ----------------------------------------------------------

TEST(RecoveryRecordTest, WhatIsEncodedDecodesTheSame)
{
    struct Case {
        const char *name;
        std::optional<QString> project;
        QString folder;
    };
    const Case cases[] = {
        {"no project", std::nullopt, QStringLiteral("/usr/share/quendrel")},
        {"a project", QStringLiteral("/home/ana/screening.dtt"), QStringLiteral("/srv/kb")},
        {"letters outside ASCII", QStringLiteral("C:/Users/José Müller/Überblick ω.dtt"),
         QStringLiteral("C:/Program Files/Quendrel")},
        {"an empty project path", QString(), QStringLiteral(".")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryRecord record = sampleRecord(3, c.project);
        record.knowledgeBaseFolder = c.folder;
        const std::optional<RecoveryRecord> decoded = RecoveryRecord::decode(record.encode());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, record);
        EXPECT_EQ(decoded->project.has_value(), c.project.has_value());
        EXPECT_EQ(decoded->time.toMSecsSinceEpoch(), record.time.toMSecsSinceEpoch());
    }
}

// Every damage a record can come to, and files that were never records, are
// told from a record for certain.
TEST(RecoveryRecordTest, DamagedAndForeignFilesAreNoRecords)
{
    const QByteArray good = sampleRecord(5).encode();
    ASSERT_TRUE(RecoveryRecord::decode(good).has_value());
    const qsizetype headerBytes = qsizetype(sizeof("Quendrel recovery record\n") - 1);
    // Where the fields lie in the record of sampleRecord(5).
    const qsizetype timeAt = headerBytes + 4;
    const qsizetype folderAt = timeAt + 8 + RecoveryRecord::kFingerprintBytes;
    const qsizetype matricesAt = good.size() - 32 - kMatrixSetBytes;

    // A record whose checksum fits what was changed: only its fields can
    // tell it is none of ours.
    const auto resigned = [](QByteArray bytes) {
        bytes.chop(32);
        return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    };
    const auto flipped = [&](qsizetype at) {
        QByteArray bytes = good;
        bytes[at] = char(bytes[at] ^ 0x01);
        return bytes;
    };
    const auto withNumber = [&](qsizetype at, quint32 value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + at);
        return resigned(bytes);
    };

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"cut short by a byte", good.left(good.size() - 1)},
        {"cut at the matrices", good.left(matricesAt + 100)},
        {"a byte more", good + 'x'},
        {"a bit changed in the header", flipped(3)},
        {"a bit changed in the time", flipped(timeAt)},
        {"a bit changed in the folder", flipped(folderAt + 6)},
        {"a bit changed in the matrices", flipped(matricesAt + 2000)},
        {"a bit changed in the checksum", flipped(good.size() - 1)},
        {"zeros of a record's size", QByteArray(good.size(), '\0')},
        {"garbage of a record's size", QByteArray(good.size(), '\x5a')},
        {"a project file", matricesNumbered(1)},
        {"a newer version", withNumber(headerBytes, 2)},
        {"a folder longer than the record", withNumber(folderAt, 1'000'000)},
        {"a folder reaching into the matrices", withNumber(folderAt, 5000)},
        {"a project flag of 2",
         [&] {
             QByteArray bytes = good;
             const qsizetype flagAt = folderAt + 4 + qsizetype(sampleRecord(5).knowledgeBaseFolder.toUtf8().size());
             bytes[flagAt] = 2;
             return resigned(bytes);
         }()},
        {"too large to be a record", QByteArray(RecoveryRecord::kMaxBytes + 1, 'x')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RecoveryRecord::decode(c.bytes).has_value());
    }
}

TEST(RecoveryRecordTest, FingerprintFollowsBothFilesOfTheKnowledgeBase)
{
    QTemporaryDir one;
    QTemporaryDir other;
    const KnowledgeBaseFixture kb = KnowledgeBaseFixture::everyThirdColumnLinked();
    kb.writeTo(one.path());
    kb.writeTo(other.path());
    const QByteArray original = RecoveryRecord::fingerprintOf(one.path());
    EXPECT_EQ(original.size(), RecoveryRecord::kFingerprintBytes);
    // The same files elsewhere are the same knowledge base.
    EXPECT_EQ(RecoveryRecord::fingerprintOf(other.path()), original);

    const QString paras = other.filePath(QStringLiteral("paras.txt"));
    const QString matrices = other.filePath(QStringLiteral("matrices.txt"));
    struct Change {
        const char *name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a name edited",
         [&] {
             KnowledgeBaseFixture edited = kb;
             edited.name(Catalogue::Goals, 0) = QStringLiteral("Another goal");
             writeFile(paras, edited.parasText());
         }},
        {"a link edited",
         [&] {
             KnowledgeBaseFixture edited = kb;
             edited.link(Matrix::StrategyCondition, 0, 1);
             edited.link(Matrix::StrategyCondition, 0, 2);
             writeFile(matrices, edited.matricesText());
         }},
        {"line ends changed", [&] { writeFile(matrices, kb.matricesText(true)); }},
        {"the matrix file empty", [&] { writeFile(matrices, QByteArray()); }},
        {"the matrix file missing", [&] { QFile::remove(matrices); }},
        {"the two files' contents swapped",
         [&] {
             writeFile(paras, kb.matricesText());
             writeFile(matrices, kb.parasText());
         }},
    };
    QList<QByteArray> seen{original};
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        kb.writeTo(other.path());
        change.make();
        const QByteArray changed = RecoveryRecord::fingerprintOf(other.path());
        EXPECT_FALSE(seen.contains(changed));
        seen << changed;
    }
    EXPECT_EQ(RecoveryRecord::fingerprintOf(one.path()), original);
}

// --- the folder -----------------------------------------------------------------

// Where a durable write to the target puts its bytes until the rename: the
// file such a write leaves when it is killed.
QString temporaryBeside(const QString &target)
{
    const QFileInfo info(target);
#ifdef Q_OS_WIN
    QByteArray name;
    for (const QChar c : info.fileName()) {
        name.append(static_cast<char>(c.unicode() & 0xFF));
        name.append(static_cast<char>(c.unicode() >> 8));
    }
#else
    const QByteArray name = QFile::encodeName(info.fileName());
#endif
    return info.absolutePath() + QLatin1Char('/') + QString::fromLatin1(TemporaryNames::prefixFor(name)) +
           QStringLiteral("abcdef");
}

class RecoveryFolderTest : public ::testing::Test
{
protected:
    QString folder() const { return m_dir.filePath(QStringLiteral("recovery")); }
    QString file(const QString &name) const { return folder() + QLatin1Char('/') + name; }

    // A record as a program that ended unexpectedly leaves it: no lock is
    // held for it.
    QString leaveRecord(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(folder());
        const QString path = file(name + QStringLiteral(".record"));
        writeFile(path, bytes);
        return path;
    }

    QStringList files() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir m_dir;
};

TEST_F(RecoveryFolderTest, EachProgramHasANameAndALockOfItsOwn)
{
    RecoveryFolder first(folder());
    RecoveryFolder second(folder());
    EXPECT_TRUE(first.recordPath().isEmpty());
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    EXPECT_NE(first.recordPath(), second.recordPath());
    EXPECT_EQ(QFileInfo(first.recordPath()).absolutePath(), QFileInfo(folder()).absoluteFilePath());
    EXPECT_EQ(files().filter(QStringLiteral(".lock")).size(), 2);

    // A program that still runs leaves the other's record alone.
    writeFile(second.recordPath(), sampleRecord().encode());
    EXPECT_TRUE(first.takeLeftRecords().empty());
    EXPECT_TRUE(QFile::exists(second.recordPath()));

    // Ended normally: the record removed, then the name given up.
    QFile::remove(second.recordPath());
    second.close();
    EXPECT_EQ(files().filter(QStringLiteral(".lock")).size(), 1);
    EXPECT_TRUE(first.takeLeftRecords().empty());
}

TEST_F(RecoveryFolderTest, AFolderThatCannotBeMadeKeepsNoRecord)
{
    writeFile(m_dir.filePath(QStringLiteral("a file")), "not a folder");
    for (const QString &path :
         {QString(), m_dir.filePath(QStringLiteral("a file")), m_dir.filePath(QStringLiteral("a file/recovery"))}) {
        SCOPED_TRACE(path.toStdString());
        RecoveryFolder recovery(path);
        EXPECT_FALSE(recovery.open());
        EXPECT_TRUE(recovery.recordPath().isEmpty());
        EXPECT_TRUE(recovery.takeLeftRecords().empty());
    }
}

TEST_F(RecoveryFolderTest, RecordsLeftComeNewestFirstWithTheirLocksTaken)
{
    leaveRecord(QStringLiteral("older"), sampleRecord(1).encode());
    leaveRecord(QStringLiteral("newest"), sampleRecord(9).encode());
    leaveRecord(QStringLiteral("damaged"), sampleRecord(4).encode().left(500));
    leaveRecord(QStringLiteral("middle"), sampleRecord(5).encode());

    RecoveryFolder recovery(folder());
    ASSERT_TRUE(recovery.open());
    std::vector<std::unique_ptr<RecoveryFolder::Left>> left = recovery.takeLeftRecords();
    ASSERT_EQ(left.size(), 4u);
    QStringList order;
    for (const auto &record : left)
        order << QFileInfo(record->recordPath()).completeBaseName();
    EXPECT_EQ(order, (QStringList{"newest", "middle", "older", "damaged"}));
    EXPECT_EQ(*left[0]->record(), sampleRecord(9));
    EXPECT_FALSE(left[3]->record().has_value());

    // While this program holds them, another starting now gets none of them.
    RecoveryFolder another(folder());
    ASSERT_TRUE(another.open());
    EXPECT_TRUE(another.takeLeftRecords().empty());

    left[0]->discard();
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("newest.record"))));
    const QString aside = left[3]->putAside();
    EXPECT_EQ(aside, file(QStringLiteral("damaged.damaged")));
    EXPECT_EQ(readFile(aside), sampleRecord(4).encode().left(500));

    // Those left as they were are there for the next start, and the one
    // kept aside is not read again.
    left.clear();
    const std::vector<std::unique_ptr<RecoveryFolder::Left>> again = another.takeLeftRecords();
    QStringList names;
    for (const auto &record : again)
        names << QFileInfo(record->recordPath()).completeBaseName();
    EXPECT_EQ(names, (QStringList{"middle", "older"}));
}

TEST_F(RecoveryFolderTest, ARecordPutAsideTwiceKeepsBoth)
{
    RecoveryFolder recovery(folder());
    ASSERT_TRUE(recovery.open());
    for (const char *expected : {"gone.damaged", "gone-2.damaged", "gone-3.damaged"}) {
        leaveRecord(QStringLiteral("gone"), QByteArray(expected));
        const auto left = recovery.takeLeftRecords();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0]->putAside(), file(QString::fromLatin1(expected)));
    }
    EXPECT_EQ(readFile(file(QStringLiteral("gone-2.damaged"))), QByteArray("gone-2.damaged"));
}

TEST_F(RecoveryFolderTest, WhatAProgramLeftBesidesItsRecordIsCleanedUp)
{
    QDir().mkpath(folder());
    // A lock without a record that no program holds.
    const QString lonely = file(QStringLiteral("lonely.lock"));
    writeFile(lonely, QByteArray());
    {
        QFile old(lonely);
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime));
    }
    // The files of writes killed before their end: of a program gone, and of
    // one that still runs, whose writer may yet be at it.
    RecoveryFolder running(folder());
    ASSERT_TRUE(running.open());
    const QString gone = temporaryBeside(file(QStringLiteral("gone.record")));
    const QString goneWithoutRecord = temporaryBeside(file(QStringLiteral("lonely.record")));
    const QString runnings = temporaryBeside(running.recordPath());
    for (const QString &temporary : {gone, goneWithoutRecord, runnings})
        writeFile(temporary, "half a record");
    leaveRecord(QStringLiteral("gone"), sampleRecord(3).encode());
    const QString foreign = file(QStringLiteral("notes.txt"));
    writeFile(foreign, "someone's notes");

    RecoveryFolder recovery(folder());
    ASSERT_TRUE(recovery.open());
    const auto left = recovery.takeLeftRecords();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->record(), sampleRecord(3));
    EXPECT_FALSE(QFile::exists(lonely));
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_FALSE(QFile::exists(goneWithoutRecord));
    EXPECT_TRUE(QFile::exists(runnings));
    EXPECT_TRUE(QFile::exists(foreign));
}

// A lock file that does not tell that its program is gone: made under
// another host name, or left empty by a power cut as it was being made.
// Old, it is gone all the same when no program holds it; just made, it may
// be a starting program's.
TEST_F(RecoveryFolderTest, ALockThatNoProgramHoldsIsTakenWhateverItSays)
{
    struct Case {
        const char *name;
        QByteArray content;
        bool old;
        bool taken;
    };
    const Case cases[] = {
        {"another host's, old", "1\nquendrel\nanother-host\n\n\n", true, true},
        {"empty, old", "", true, true},
        {"empty, just made", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray record = sampleRecord(2).encode();
        leaveRecord(QStringLiteral("left"), record);
        const QString lock = file(QStringLiteral("left.lock"));
        writeFile(lock, c.content);
        if (c.old) {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        {
            RecoveryFolder recovery(folder());
            ASSERT_TRUE(recovery.open());
            const auto left = recovery.takeLeftRecords();
            ASSERT_EQ(left.size(), c.taken ? 1u : 0u);
            if (c.taken)
                left[0]->discard();
        }
        EXPECT_EQ(QFile::exists(file(QStringLiteral("left.record"))), !c.taken);
        // Taken, the lock went with the record.
        EXPECT_EQ(QFile::exists(lock), !c.taken);
        QFile::remove(file(QStringLiteral("left.record")));
        QFile::remove(lock);
    }
}

// --- the writer -----------------------------------------------------------------

TEST(RecoveryWriterTest, TheNewestRequestIsWhatLasts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.record"));
    struct Case {
        const char *name;
        std::function<void(RecoveryWriter &)> requests;
        std::optional<int> lasting;  // the record on disk at the end, if any
    };
    const Case cases[] = {
        {"one write", [](RecoveryWriter &w) { w.write(sampleRecord(1)); }, 1},
        {"many writes in a row",
         [](RecoveryWriter &w) {
             for (int n = 0; n < 200; ++n)
                 w.write(sampleRecord(n));
         },
         199},
        {"a write, then the removal",
         [](RecoveryWriter &w) {
             w.write(sampleRecord(2));
             w.remove();
         },
         std::nullopt},
        {"the removal, then a write",
         [](RecoveryWriter &w) {
             w.write(sampleRecord(2));
             w.remove();
             w.write(sampleRecord(3));
         },
         3},
        {"waiting between the two",
         [](RecoveryWriter &w) {
             w.write(sampleRecord(4));
             w.waitUntilIdle();
             w.write(sampleRecord(5));
         },
         5},
        {"nothing asked", [](RecoveryWriter &) {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        {
            RecoveryWriter writer(path);
            EXPECT_EQ(writer.path(), path);
            c.requests(writer);
            writer.waitUntilIdle();
            if (c.lasting)
                EXPECT_EQ(RecoveryRecord::decode(readFile(path)), sampleRecord(*c.lasting));
            else
                EXPECT_FALSE(QFile::exists(path));
        }
        // The writer's end changes nothing that was done.
        EXPECT_EQ(QFile::exists(path), c.lasting.has_value());
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.lasting ? 1 : 0);
    }
}

TEST(RecoveryWriterTest, StoppedItCarriesOutWhatWasAskedAndNothingAfter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.record"));
    RecoveryWriter writer(path);
    writer.write(sampleRecord(7));
    writer.stop();
    EXPECT_EQ(RecoveryRecord::decode(readFile(path)), sampleRecord(7));
    writer.remove();
    writer.write(sampleRecord(8));
    writer.waitUntilIdle();
    EXPECT_EQ(RecoveryRecord::decode(readFile(path)), sampleRecord(7));
}

// A write that fails keeps the record before it, and is tried again until
// it succeeds, without being asked again.
TEST(RecoveryWriterTest, AFailedRequestKeepsTheRecordBeforeItAndIsTriedAgain)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/own.record");
    RecoveryWriter writer(path);
    writer.write(sampleRecord(1));
    writer.waitUntilIdle();
    // A folder in the record's place can be neither written over nor removed
    // as a file.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".kept")));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    for (const auto &request : {std::function<void()>([&] { writer.write(sampleRecord(2)); }),
                                std::function<void()>([&] { writer.remove(); })}) {
        request();
        QThread::msleep(300);
        EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    }
    EXPECT_EQ(RecoveryRecord::decode(readFile(path + QStringLiteral(".kept"))), sampleRecord(1));

    // Once the place is free again, the write asked last goes through.
    writer.write(sampleRecord(3));
    QThread::msleep(300);
    ASSERT_TRUE(QDir(path).removeRecursively());
    writer.waitUntilIdle();
    EXPECT_EQ(RecoveryRecord::decode(readFile(path)), sampleRecord(3));
}

// Stopped while a request keeps failing, the writer gives up after a few
// quick tries rather than hold up the program's end.
TEST(RecoveryWriterTest, StoppedWhileARequestFailsItGivesUp)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.record"));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    RecoveryWriter writer(path);
    writer.remove();
    writer.stop();
    writer.waitUntilIdle();
    EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace

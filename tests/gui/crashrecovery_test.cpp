// The real program ended unexpectedly, as a crash, a kill or a power cut
// ends it: started from outside (recovery_driver) on the bundled knowledge
// base, taken through a few steps, killed (SIGKILL; TerminateProcess on
// Windows), and started again. Its records live in a data folder of the
// test's own on Linux (XDG_DATA_HOME); under Wine, where a program's data
// folder comes from the prefix, in the prefix's %APPDATA%, the build's own,
// shared with other tests' programs, which each test tells apart by their
// knowledge-base folders and their names.

#include "formats/projectfile.h"
#include "knowledgebasefixture.h"
#include "qstringprinter.h"
#include "recovery/recoveryfolder.h"
#include "recovery/recoverymessages.h"
#include "recovery/recoveryrecord.h"
#include "screeningstate.h"
#include "scripteddesktop.h"
#include "underwine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

namespace {

const QString kBundled = QStringLiteral(QUENDREL_SOURCE_DIR "/data");
constexpr int kLineTimeoutMs = 60000;

// What the driver tells of the screening after the start-up and each step.
struct State {
    QString step;
    QByteArray matrices;  // digest
    QByteArray lists;     // digest
    bool modified = false;
    std::optional<QString> project;
};

State parseState(const QString &line)
{
    // "state NAME MATRICES LISTS MODIFIED PROJECT"; the project may hold blanks.
    const QStringList parts = line.split(QLatin1Char(' '));
    State state;
    if (parts.size() < 6)
        return state;
    state.step = parts[1];
    state.matrices = parts[2].toLatin1();
    state.lists = parts[3].toLatin1();
    state.modified = parts[4] == QLatin1String("1");
    const QString project = line.section(QLatin1Char(' '), 5);
    if (project != QLatin1String("-"))
        state.project = project;
    return state;
}

// One run of the program under the driver.
// Where the programs of a test keep their records, and under which names.
struct ProgramsSeen {
    QSet<QString> names;
    QStringList folders;
};

class Driven
{
public:
    Driven(const QString &knowledgeBase, const QString &data, const QStringList &arguments, ProgramsSeen &seen)
        : m_seen(seen)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The user's data folder, where the records go.
#ifndef Q_OS_WIN
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
#else
        Q_UNUSED(data);
#endif
        // A screen large enough that no low-resolution warning comes up,
        // named from the working folder (a drive letter's colon would end the
        // platform's arguments on Windows); every knowledge base of the test
        // lies beside the file.
        const QString screens = QDir::cleanPath(knowledgeBase + QStringLiteral("/../screens.json"));
        if (!QFile::exists(screens))
            writeFile(screens, R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=../screens.json"));
        // fontconfig keeps caches that nothing frees at the end of a run.
        env.insert(
            QStringLiteral("LSAN_OPTIONS"),
            QStringLiteral("print_suppressions=0:suppressions=" QUENDREL_SOURCE_DIR "/tests/gui/exit_leaks.supp"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(knowledgeBase);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(RECOVERY_DRIVER_EXECUTABLE), arguments);
    }

    ~Driven()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kLineTimeoutMs);
        }
    }

    // The next line that starts with `prefix`, reading on; nothing when the
    // program ends or is silent for too long before it.
    std::optional<QString> next(const QString &prefix)
    {
        for (;;) {
            while (m_read < m_lines.size()) {
                const QString &line = m_lines[m_read++];
                if (line.startsWith(prefix))
                    return line;
            }
            if (!readMore())
                return std::nullopt;
        }
    }

    State nextState(const QString &step)
    {
        const std::optional<QString> line = next(QStringLiteral("state ") + step + QLatin1Char(' '));
        EXPECT_TRUE(line) << "no state after " << step.toStdString() << "; the driver said:\n"
                          << m_lines.join(QLatin1Char('\n')).toStdString();
        return line ? parseState(*line) : State();
    }

    // Where the program keeps its record; its name there is the file's
    // base name.
    QString recordPath()
    {
        const std::optional<QString> line = next(QStringLiteral("record "));
        return line ? line->mid(7) : QString();
    }

    // Reads what is there now, without waiting.
    void readAvailable()
    {
        take(m_process.readAllStandardOutput());
    }

    void kill()
    {
        m_process.kill();
        ASSERT_TRUE(m_process.waitForFinished(kLineTimeoutMs));
        take(m_process.readAllStandardOutput());
    }

    // Waits for a normal end; the exit status, or nothing.
    std::optional<int> ended()
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(kLineTimeoutMs))
            return std::nullopt;
        take(m_process.readAllStandardOutput());
        if (m_process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return m_process.exitCode();
    }

    const QStringList &lines() const
    {
        return m_lines;
    }
    QStringList linesStarting(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : m_lines) {
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }

private:
    bool readMore()
    {
        if (m_process.state() == QProcess::NotRunning) {
            const QByteArray rest = m_process.readAllStandardOutput();
            take(rest);
            return !rest.isEmpty() || m_read < m_lines.size();
        }
        if (!m_process.waitForReadyRead(kLineTimeoutMs) && m_process.state() != QProcess::NotRunning)
            return false;
        take(m_process.readAllStandardOutput());
        return true;
    }

    void take(const QByteArray &bytes)
    {
        m_partial += bytes;
        for (qsizetype end = m_partial.indexOf('\n'); end >= 0; end = m_partial.indexOf('\n')) {
            m_lines << QString::fromUtf8(m_partial.left(end)).remove(QLatin1Char('\r'));
            m_partial.remove(0, end + 1);
            if (m_lines.last().startsWith(QStringLiteral("record "))) {
                const QFileInfo record(m_lines.last().mid(7));
                m_seen.names.insert(record.completeBaseName());
                if (!m_seen.folders.contains(record.absolutePath()))
                    m_seen.folders << record.absolutePath();
            }
        }
    }

    ProgramsSeen &m_seen;
    QProcess m_process;
    QByteArray m_partial;
    QStringList m_lines;
    qsizetype m_read = 0;
};

class CrashRecoveryTest : public ::testing::Test
{
protected:
    CrashRecoveryTest()
    {
        copyBundledTo(kb());
        QDir().mkpath(data());
    }

    ~CrashRecoveryTest() override
    {
        // What this test's programs left in a folder shared with others.
        for (const QString &folder : std::as_const(m_seen.folders)) {
            for (const QString &file : leftBy(folder))
                QFile::remove(folder + QLatin1Char('/') + file);
        }
    }

    void SetUp() override
    {
#ifdef Q_OS_WIN
        if (!RunningUnderWine())
            GTEST_SKIP() << "the programs would keep their records in the user's own data folder";
#endif
    }

    static void copyBundledTo(const QString &folder)
    {
        QDir().mkpath(folder);
        for (const char *name : {"paras.txt", "matrices.txt"}) {
            const QString target = folder + QLatin1Char('/') + QLatin1String(name);
            QFile::remove(target);
            EXPECT_TRUE(QFile::copy(kBundled + QLatin1Char('/') + QLatin1String(name), target));
        }
    }

    QString kb() const
    {
        return m_dir.filePath(QStringLiteral("kb"));
    }
    QString data() const
    {
        return m_dir.filePath(QStringLiteral("data"));
    }
    QString file(const QString &name) const
    {
        return m_dir.filePath(name);
    }

    std::unique_ptr<Driven> run(const QStringList &driverArguments, const QString &knowledgeBase = QString())
    {
        return std::make_unique<Driven>(knowledgeBase.isEmpty() ? kb() : knowledgeBase, data(), driverArguments,
                                        m_seen);
    }
    std::unique_ptr<Driven> run(const QString &answer, const QString &steps, const QString &knowledgeBase = QString())
    {
        return run({QStringLiteral("--answer"), answer, QStringLiteral("--steps"), steps}, knowledgeBase);
    }

    // Where the records are: the folder of the record a run names.
    static QString recordsFolder(const QString &recordPath)
    {
        return QFileInfo(recordPath).absolutePath();
    }

    // Whether the records' folder is this test's alone.
    static bool isolated()
    {
#ifdef Q_OS_WIN
        return false;
#else
        return true;
#endif
    }

    // The records in the folder made on a knowledge base of this test's, and
    // those that are no records at all.
    QStringList recordsOfThisTest(const QString &folder) const
    {
        const QString mine = QDir::cleanPath(m_dir.path()) + QLatin1Char('/');
        QStringList records;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.record")}, QDir::Files, QDir::Name)) {
            const std::optional<RecoveryRecord> record =
                RecoveryRecord::decode(readFile(folder + QLatin1Char('/') + name));
            if (!record || QDir::cleanPath(record->knowledgeBaseFolder)
                               .startsWith(mine, isolated() ? Qt::CaseSensitive : Qt::CaseInsensitive))
                records << name;
        }
        return records;
    }

    // The files that this test's programs left in the folder: records, locks
    // and, where the folder is the test's alone, the files of writes killed
    // before their end.
    QStringList leftBy(const QString &folder) const
    {
        QStringList left;
        for (const QString &file : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (m_seen.names.contains(file.section(QLatin1Char('.'), 0, 0)) ||
                (isolated() && file.startsWith(QStringLiteral(".~qdr"))))
                left << file;
        }
        return left;
    }

    // The form as the start-up leaves it, with these working matrices when
    // given: what a restore must show.
    static State freshState(const QString &knowledgeBase, const std::optional<QByteArray> &matrices = std::nullopt)
    {
        ScriptedDesktop quiet;
        ScreeningForm form(quiet);
        form.OnInitialUpdate(knowledgeBase);
        if (matrices) {
            form.model().setWorkingBlock(*matrices);
            form.RefreshLists(RefreshArguments::everyList());
        }
        State state;
        state.matrices = ScreeningState::matricesDigest(form.model().workingBlock());
        state.lists = ScreeningState::listsDigest(form);
        return state;
    }

    static QString expectedQuestion(const RecoveryRecord &record)
    {
        return QString::fromLatin1(RecoveryMessages::kRestoreQuestion)
            .arg(QLocale().toString(record.time.toLocalTime(), QLocale::ShortFormat))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    }

    QTemporaryDir m_dir;
    ProgramsSeen m_seen;
};

// --- the table: killed at these points, started again ------------------------

struct KillCase {
    const char *name;
    // Steps before the kill ({project} stands for a project file of the
    // test's); they end once the record on disk is what the step left.
    QString steps;
    bool asked;
};

class KilledAndStartedAgain : public CrashRecoveryTest, public ::testing::WithParamInterface<std::tuple<KillCase, bool>>
{
};

TEST_P(KilledAndStartedAgain, RestoreGivesTheFormOfBeforeTheKillDiscardTheStartUpState)
{
    const auto &[c, restore] = GetParam();
    // A project with the first two goals deleted, saved by the program
    // itself in an earlier run.
    const QString project = file(QStringLiteral("earlier.dtt"));
    {
        auto earlier = run(QStringLiteral("discard"),
                           QStringLiteral("delete:goals:0,delete:goals:0,save:") + project + QStringLiteral(",exit"));
        ASSERT_EQ(earlier->ended(), 0);
        ASSERT_EQ(readFile(project).size(), kMatrixSetBytes);
    }
    QString steps = c.steps;
    steps.replace(QStringLiteral("{project}"), project);

    auto first = run(QStringLiteral("restore"), steps);
    const QString record = first->recordPath();
    ASSERT_FALSE(record.isEmpty());
    State before = first->nextState(QStringLiteral("started"));
    for (const QString &step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts))
        before = first->nextState(step);
    first->kill();
    const QString folder = recordsFolder(record);
    EXPECT_EQ(QFileInfo::exists(record), c.asked);
    std::optional<RecoveryRecord> left;
    if (c.asked) {
        left = RecoveryRecord::decode(readFile(record));
        ASSERT_TRUE(left);
        EXPECT_EQ(ScreeningState::matricesDigest(left->matrices), before.matrices);
        EXPECT_EQ(left->project, before.project);
        EXPECT_EQ(QDir(left->knowledgeBaseFolder).canonicalPath(), QDir(kb()).canonicalPath());
        EXPECT_EQ(left->fingerprint, RecoveryRecord::fingerprintOf(kb()));
    }

    const QString saved = file(QStringLiteral("after.dtt"));
    auto second =
        run(restore ? QStringLiteral("restore") : QStringLiteral("discard"), QStringLiteral("save:") + saved + ",exit");
    const State started = second->nextState(QStringLiteral("started"));
    const State afterSave = second->nextState(QStringLiteral("save:") + saved);
    EXPECT_EQ(second->ended(), 0);
    const QStringList asked = second->linesStarting(QStringLiteral("asked "));
    if (c.asked)
        EXPECT_EQ(asked, QStringList{QStringLiteral("asked ") + expectedQuestion(*left)});
    else
        EXPECT_EQ(asked, QStringList{});
    EXPECT_EQ(second->linesStarting(QStringLiteral("notice ")), QStringList{QStringLiteral("notice Project saved!")});

    const bool restored = c.asked && restore;
    const State expected = restored ? freshState(kb(), left->matrices) : freshState(kb());
    EXPECT_EQ(started.matrices, expected.matrices);
    EXPECT_EQ(started.lists, expected.lists);
    EXPECT_EQ(started.modified, restored);
    EXPECT_EQ(started.project, restored ? left->project : std::nullopt);
    if (restored) {
        // The seven lists and the matrices of before the kill.
        EXPECT_EQ(started.lists, before.lists);
        EXPECT_EQ(readFile(saved), left->matrices);
    } else {
        EXPECT_EQ(ScreeningState::matricesDigest(readFile(saved)), freshState(kb()).matrices);
    }
    EXPECT_FALSE(afterSave.modified);
    // Restored, discarded or never there: the ends were normal, nothing is left.
    EXPECT_EQ(leftBy(folder), QStringList{});
}

const KillCase kKillCases[] = {
    {"RightAfterStartUp", QString(), false},
    {"AfterOneDelete", QStringLiteral("delete:goals:0,recorded"), true},
    {"AfterUndo", QStringLiteral("delete:goals:0,delete:objectives:1,undo,recorded"), true},
    {"AfterRedoAndReset", QStringLiteral("delete:conditions:2,reset:conditions,undo,redo,recorded"), true},
    {"AfterOpen", QStringLiteral("delete:measures:0,open:{project},recorded"), true},
    {"AfterRestart", QStringLiteral("delete:goals:3,restart,recorded"), true},
    {"AfterASaveWithNoChangeSince", QStringLiteral("delete:goals:0,save:{project}.again,unrecorded"), false},
};

INSTANTIATE_TEST_SUITE_P(Points, KilledAndStartedAgain,
                         ::testing::Combine(::testing::ValuesIn(kKillCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<KillCase, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Restore" : "Discard");
                         });

// --- two programs, other knowledge bases, damaged records ----------------------

TEST_F(CrashRecoveryTest, TwoProgramsAtOnceEachKeepItsOwnRecord)
{
    const QString go = file(QStringLiteral("go"));
    auto a = run(QStringLiteral("restore"), QStringLiteral("delete:goals:0,recorded"));
    auto b =
        run(QStringLiteral("restore"), QStringLiteral("delete:goals:1,recorded,wait:") + go + QStringLiteral(",exit"));
    const QString recordA = a->recordPath();
    const QString recordB = b->recordPath();
    ASSERT_NE(recordA, recordB);
    ASSERT_EQ(recordsFolder(recordA), recordsFolder(recordB));
    const State stateA = a->nextState(QStringLiteral("recorded"));
    const State stateB = b->nextState(QStringLiteral("recorded"));
    ASSERT_NE(stateA.matrices, stateB.matrices);
    const QByteArray bytesB = readFile(recordB);

    a->kill();
    EXPECT_TRUE(QFileInfo::exists(recordA));
    EXPECT_EQ(readFile(recordB), bytesB);

    // A third program is offered the record of the one killed, not the one
    // that runs.
    auto c = run(QStringLiteral("restore"), QStringLiteral("recorded"));
    const State restored = c->nextState(QStringLiteral("recorded"));
    EXPECT_EQ(c->linesStarting(QStringLiteral("asked ")).size(), 1);
    EXPECT_EQ(restored.matrices, stateA.matrices);
    EXPECT_TRUE(restored.modified);
    EXPECT_FALSE(QFileInfo::exists(recordA));
    EXPECT_EQ(readFile(recordB), bytesB);

    // The one that ran on ends normally and takes its record with it.
    writeFile(go, "go");
    EXPECT_EQ(b->ended(), 0);
    EXPECT_FALSE(QFileInfo::exists(recordB));
    c->kill();
    EXPECT_EQ(recordsOfThisTest(recordsFolder(recordA)).size(), 1);
}

TEST_F(CrashRecoveryTest, ARecordOfAnotherKnowledgeBaseIsKeptForIt)
{
    const QString otherKb = file(QStringLiteral("other kb"));
    copyBundledTo(otherKb);
    auto first = run(QStringLiteral("restore"), QStringLiteral("delete:goals:2,recorded"));
    const QString record = first->recordPath();
    const State before = first->nextState(QStringLiteral("recorded"));
    first->kill();
    const QByteArray bytes = readFile(record);

    // Another folder, even with the same files: not offered, not touched.
    auto elsewhere = run(QStringLiteral("restore"), QStringLiteral("exit"), otherKb);
    EXPECT_EQ(elsewhere->ended(), 0);
    EXPECT_EQ(elsewhere->linesStarting(QStringLiteral("asked ")), QStringList{});
    EXPECT_EQ(elsewhere->linesStarting(QStringLiteral("state started")).size(), 1);
    EXPECT_EQ(readFile(record), bytes);

    // Its own knowledge base gets it back.
    auto home = run(QStringLiteral("restore"), QStringLiteral("recorded"));
    EXPECT_EQ(home->nextState(QStringLiteral("recorded")).matrices, before.matrices);
    EXPECT_EQ(home->linesStarting(QStringLiteral("asked ")).size(), 1);
}

TEST_F(CrashRecoveryTest, ARecordOfKnowledgeBaseFilesChangedSinceSaysSo)
{
    auto first = run(QStringLiteral("restore"), QStringLiteral("delete:goals:0,recorded"));
    const QString record = first->recordPath();
    first->nextState(QStringLiteral("recorded"));
    first->kill();
    const std::optional<RecoveryRecord> left = RecoveryRecord::decode(readFile(record));
    ASSERT_TRUE(left);
    // A name edited in paras.txt.
    QByteArray paras = readFile(kb() + QStringLiteral("/paras.txt"));
    paras.insert(paras.indexOf('\n') + 1, 'X');
    writeFile(kb() + QStringLiteral("/paras.txt"), paras);

    auto second = run(QStringLiteral("discard"), QStringLiteral("exit"));
    EXPECT_EQ(second->ended(), 0);
    const QString changed = QString::fromLatin1(RecoveryMessages::kKnowledgeBaseChanged)
                                .arg(QDir::toNativeSeparators(QDir(kb()).absolutePath()));
    EXPECT_EQ(second->linesStarting(QStringLiteral("asked ")),
              QStringList{QStringLiteral("asked ") + expectedQuestion(*left) + QStringLiteral("\\n\\n") + changed});
    EXPECT_FALSE(QFileInfo::exists(record));
}

TEST_F(CrashRecoveryTest, ADamagedRecordIsKeptAsideWithANotice)
{
    auto first = run(QStringLiteral("restore"), QStringLiteral("exit"));
    const QString folder = recordsFolder(first->recordPath());
    ASSERT_EQ(first->ended(), 0);
    const QByteArray garbage = QByteArray("Quendrel recovery record\n") + QByteArray(3000, '\x7f');
    writeFile(folder + QStringLiteral("/left.record"), garbage);

    auto second = run(QStringLiteral("restore"), QStringLiteral("exit"));
    EXPECT_EQ(second->ended(), 0);
    const QString aside = folder + QStringLiteral("/left.damaged");
    EXPECT_EQ(
        second->linesStarting(QStringLiteral("notice ")),
        QStringList{QStringLiteral("notice ") +
                    QString::fromLatin1(RecoveryMessages::kRecordUnreadable).arg(QDir::toNativeSeparators(aside))});
    EXPECT_EQ(second->linesStarting(QStringLiteral("asked ")), QStringList{});
    EXPECT_EQ(readFile(aside), garbage);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/left.record")));
    EXPECT_EQ(leftBy(folder), QStringList{});

    // Kept aside, it is not read again.
    auto third = run(QStringLiteral("restore"), QStringLiteral("exit"));
    EXPECT_EQ(third->ended(), 0);
    EXPECT_EQ(third->linesStarting(QStringLiteral("notice ")), QStringList{});
    QFile::remove(aside);
}

TEST_F(CrashRecoveryTest, WithoutRecoveryTheStartUpDoesNotLook)
{
    auto first = run(QStringLiteral("restore"), QStringLiteral("delete:goals:0,recorded"));
    const QString record = first->recordPath();
    first->nextState(QStringLiteral("recorded"));
    first->kill();
    const QByteArray bytes = readFile(record);

    auto scripted = run({QStringLiteral("--steps"), QStringLiteral("exit"), QStringLiteral("--no-recovery")});
    EXPECT_EQ(scripted->ended(), 0);
    EXPECT_EQ(scripted->linesStarting(QStringLiteral("asked ")), QStringList{});
    EXPECT_EQ(scripted->nextState(QStringLiteral("started")).matrices, freshState(kb()).matrices);
    EXPECT_EQ(readFile(record), bytes);
}

// The records live in the user's application data folder: under
// XDG_DATA_HOME on Linux, %APPDATA% on Windows.
TEST_F(CrashRecoveryTest, TheRecordsLiveInTheUsersDataFolder)
{
    auto program = run(QStringLiteral("restore"), QStringLiteral("exit"));
    const QString record = program->recordPath();
    EXPECT_EQ(program->ended(), 0);
#ifdef Q_OS_WIN
    // Wine gives every program the prefix's own, as Windows gives the user's.
    const QString root = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    const QString root = data();
#endif
    EXPECT_EQ(QDir::cleanPath(QFileInfo(record).absolutePath()).toLower(),
              QDir::cleanPath(root + QStringLiteral("/Quendrel/Quendrel/recovery")).toLower());
}

// --- the kill loop ---------------------------------------------------------------

// Killed again and again at random moments while it deletes, resets, undoes
// and redoes as fast as it can, its record rewritten all the while: every
// start after a kill is offered a whole record of a state the program passed
// through, and restores it.
TEST_F(CrashRecoveryTest, KilledFiftyTimesNoRecordIsTornOrStrange)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    std::cout << "[ NOTE     ] kill loop seed " << seed << "\n";
    QRandomGenerator random(seed);
    QSet<QByteArray> passedThrough;
    std::optional<QByteArray> offered;  // the newest record left by the last kill
    QString folder;
    int asked = 0;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        auto program = run({QStringLiteral("--answer"), QStringLiteral("restore"), QStringLiteral("--loop"),
                            QString::number(random.generate())});
        const QString record = program->recordPath();
        ASSERT_FALSE(record.isEmpty());
        folder = recordsFolder(record);
        const State started = program->nextState(QStringLiteral("started"));
        const bool wasAsked = !program->linesStarting(QStringLiteral("asked ")).isEmpty();
        EXPECT_EQ(wasAsked, offered.has_value());
        if (offered) {
            ++asked;
            EXPECT_EQ(started.matrices, *offered);
            EXPECT_TRUE(started.modified);
        }
        passedThrough.insert(started.matrices);

        // Once its record is on disk (a slow disk may take a while), at a
        // random moment while it goes on writing new ones.
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(record) && waited.elapsed() < kLineTimeoutMs)
            QThread::msleep(5);
        ASSERT_TRUE(QFileInfo::exists(record));
        QThread::msleep(random.bounded(0, 150));
        program->kill();
        for (const QString &line : program->lines()) {
            if (line.startsWith(QStringLiteral("state ")))
                passedThrough.insert(parseState(line).matrices);
        }

        offered.reset();
        QDateTime newest;
        for (const QString &name : recordsOfThisTest(folder)) {
            const std::optional<RecoveryRecord> left =
                RecoveryRecord::decode(readFile(folder + QLatin1Char('/') + name));
            ASSERT_TRUE(left) << "a torn or strange record: " << name.toStdString();
            const QByteArray digest = ScreeningState::matricesDigest(left->matrices);
            EXPECT_TRUE(passedThrough.contains(digest)) << "a record of no state the program passed through";
            if (!offered || left->time > newest) {
                offered = digest;
                newest = left->time;
            }
        }
    }
    // Every start after a kill.
    EXPECT_EQ(asked, 49);
}

}  // namespace

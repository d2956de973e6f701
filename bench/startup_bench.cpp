// Start-up of the desktop program: from starting the process to the first
// paint of its filled main window with the welcome dialog up, beside a
// minimal Qt window program started and timed the same way. Both programs
// print the monotonic clock at that paint and end: the desktop program with
// the start-up probe installed (probed_quendrel), the minimal one always.
//
// Run it from a Release build, under a display (xvfb-run) or offscreen; the
// figure that matters is the ratio of the two medians.

#include "knowledgebasefixture.h"
#include "monotonicclock.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// A full-size knowledge base and a logo, in a directory of their own.
class StartupDirectory
{
public:
    StartupDirectory()
    {
        KnowledgeBaseFixture kb;
        for (Matrix m : kAllMatrices) {
            for (int r = 0; r < rowCount(m); ++r) {
                for (int c = r % 3; c < columnCount(m); c += 3)
                    kb.link(m, r, c);
            }
        }
        kb.writeTo(m_dir.path());
        QImage logo(160, 120, QImage::Format_RGB32);
        logo.fill(Qt::darkCyan);
        logo.save(m_dir.filePath(QStringLiteral("logo.bmp")), "BMP");
        // Offscreen, a screen large enough that no low-resolution warning
        // waits for a person.
        writeFile(m_dir.filePath(QStringLiteral("screens.json")),
                  R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }

    QString path() const { return m_dir.path(); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"));
        const bool display = env.contains(QStringLiteral("DISPLAY")) || env.contains(QStringLiteral("WAYLAND_DISPLAY"));
        if (platform == QStringLiteral("offscreen") || (platform.isEmpty() && !display))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + m_dir.filePath(QStringLiteral("screens.json")));
        // The program's recovery records go to the run's folder, not the user's.
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        return env;
    }

private:
    QTemporaryDir m_dir;
};

// Seconds from starting the program to its first paint, or a negative
// number when it did not report one.
double secondsToFirstPaint(const char *program, const StartupDirectory &dir)
{
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessEnvironment(dir.environment());
    const long long started = monotonicNanoseconds();
    process.start(QString::fromLocal8Bit(program), {});
    if (!process.waitForFinished(60000))
        return -1;
    const QByteArray line = process.readAllStandardOutput().trimmed();
    const QByteArray prefix = "first-paint-ns ";
    if (!line.startsWith(prefix))
        return -1;
    return (line.mid(prefix.size()).toLongLong() - started) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The two programs take turns, so that whatever else the machine does
// weighs on both alike; the counters give the medians and their ratio.
void BM_QuendrelBesideMinimalWindow(benchmark::State &state)
{
    const StartupDirectory dir;
    std::vector<double> quendrel;
    std::vector<double> minimal;
    for (auto _ : state) {
        const double yardstick = secondsToFirstPaint(MINIMAL_WINDOW_EXECUTABLE, dir);
        const double program = secondsToFirstPaint(PROBED_QUENDREL_EXECUTABLE, dir);
        if (yardstick < 0 || program < 0) {
            state.SkipWithError("a program reported no first paint");
            return;
        }
        minimal.push_back(yardstick);
        quendrel.push_back(program);
        state.SetIterationTime(program);
    }
    state.counters["quendrel_ms"] = median(quendrel) * 1000;
    state.counters["minimal_ms"] = median(minimal) * 1000;
    state.counters["ratio"] = median(quendrel) / median(minimal);
}

}  // namespace

BENCHMARK(BM_QuendrelBesideMinimalWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

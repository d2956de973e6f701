// What a person waits for after a click: the real main window, offscreen,
// gets the mouse events of one action on its real widgets, and the time runs
// from the first event to the end of the paint of every list that changed
// (the window's pending paints are done at once, as the event loop would do
// them next). Each action on the bundled knowledge base and on a dense one
// where every cell is linked, with the "Why?" window closed and open (then
// its update and repaint count too); the counters give the median and the
// 99th percentile in microseconds, and how many lists the action repainted.
//
// Run it from a Release build. Dialogs that an action raises (RESTART's
// save prompt) are answered No without a modal loop.

#include "dialogscript.h"
#include "formlistwidget.h"
#include "formtemplate.h"
#include "formview.h"
#include "knowledgebasefixture.h"
#include "mainwindow.h"
#include "monotonicclock.h"
#include "quendrelapplication.h"
#include "screeninghistory.h"
#include "whywindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

enum class Base { Dense, Bundled };

const QString kBundledDirectory = QStringLiteral(QUENDREL_SOURCE_DIR "/data");

// Counts the paints of the lists' visible parts.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The desktop program started in a directory of its own on one knowledge
// base, its main window shown and painted, every dialog answered.
class RunningProgram
{
public:
    RunningProgram(Base base, bool why) : m_previousDirectory(QDir::currentPath())
    {
        if (base == Base::Bundled) {
            for (const char *name : {"paras.txt", "matrices.txt"})
                QFile::copy(kBundledDirectory + QLatin1Char('/') + QLatin1String(name),
                            m_dir.filePath(QLatin1String(name)));
        } else {
            KnowledgeBaseFixture::everyCellLinked().writeTo(m_dir.path());
        }
        QDir::setCurrent(m_dir.path());
        m_app = std::make_unique<QuendrelApplication>();
        m_app->InitInstance();
        m_started = form().list(FormList::Goals).GetCount() > 0;
        for (int l = 0; l < kFormListCount; ++l)
            list(static_cast<FormList>(l))->viewport()->installEventFilter(&m_counter);
        if (why) {
            m_app->mainWindow()->command(QStringLiteral("ID_VIEW_WHY"))->trigger();
            m_started = m_started && m_app->mainWindow()->whyWindow()->isVisible();
        }
        settle();
    }

    ~RunningProgram()
    {
        m_app.reset();
        QDir::setCurrent(m_previousDirectory);
    }

    bool started() const { return m_started; }
    QuendrelApplication &app() { return *m_app; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    ScreeningForm &form() { return m_app->form(); }
    FormView *view() const { return m_app->mainWindow()->view(); }
    FormListWidget *list(FormList l) const { return view()->listWidget(l); }

    // Every pending event, paints included, handled.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A left click in the middle of the row that shows this item.
    void clickItem(FormList l, int position)
    {
        FormListWidget *widget = list(l);
        const int rowHeight = widget->fontMetrics().height();
        const int top = widget->verticalScrollBar()->value();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(widget->viewport()->width() / 2, (position - top) * rowHeight + rowHeight / 2));
    }

    void clickButton(int controlNumber) { QTest::mouseClick(view()->button(controlNumber), Qt::LeftButton); }

    // The first `count` items of a list selected, from a fresh start.
    void restartAndSelect(FormList l, int count)
    {
        clickButton(IDC_RESTART);
        for (int i = 0; i < count && i < form().list(l).GetCount(); ++i)
            clickItem(l, i);
        settle();
        m_script.forget();
    }

    // Nanoseconds from the first event of `action` to the end of the paints
    // it caused; `painted` receives the number of list paints.
    long long timed(const std::function<void()> &action, int &painted)
    {
        m_counter.paints = 0;
        const long long started = monotonicNanoseconds();
        actAndPaint(action);
        const long long ended = monotonicNanoseconds();
        painted = m_counter.paints;
        QCoreApplication::processEvents();
        m_script.forget();
        return ended - started;
    }

private:
    // Apart, so that a profiler can count just this
    // (valgrind --tool=callgrind --toggle-collect='*actAndPaint*').
    __attribute__((noinline)) static void actAndPaint(const std::function<void()> &action)
    {
        action();
        QCoreApplication::sendPostedEvents();
    }

    DialogScript m_script;
    QTemporaryDir m_dir;
    QString m_previousDirectory;
    std::unique_ptr<QuendrelApplication> m_app;
    PaintCounter m_counter;
    bool m_started = false;
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// One action: `prepare` (untimed) sets the window up for iteration i,
// `act` is what is timed.
void measure(benchmark::State &state, const std::function<void(RunningProgram &, int)> &prepare,
             const std::function<void(RunningProgram &, int)> &act)
{
    RunningProgram program(static_cast<Base>(state.range(0)), state.range(1) != 0);
    if (!program.started()) {
        state.SkipWithError("the program did not start with a listed goal and, if asked, the Why? window");
        return;
    }
    std::vector<double> micros;
    double paints = 0;
    int i = 0;
    for (auto _ : state) {
        prepare(program, i);
        int painted = 0;
        const long long ns = program.timed([&] { act(program, i); }, painted);
        state.SetIterationTime(ns / 1e9);
        micros.push_back(ns / 1e3);
        paints += painted;
        ++i;
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["list_paints"] = paints / static_cast<double>(micros.size());
}

void nothing(RunningProgram &, int)
{
}

// The rows in view at the top of a list, taken in turn.
int rowInTurn(RunningProgram &p, FormList l, int i)
{
    const int count = std::min(p.form().list(l).GetCount(), 10);
    return count > 0 ? i % count : 0;
}

void BM_ClickGoal(benchmark::State &state)
{
    measure(state, nothing,
            [](RunningProgram &p, int i) { p.clickItem(FormList::Goals, rowInTurn(p, FormList::Goals, i)); });
}

void BM_DeleteThreeGoals(benchmark::State &state)
{
    measure(
        state, [](RunningProgram &p, int) { p.restartAndSelect(FormList::Goals, 3); },
        [](RunningProgram &p, int) { p.clickButton(IDC_DELETE_GOALS); });
}

void BM_ClickMeasure(benchmark::State &state)
{
    measure(state, nothing,
            [](RunningProgram &p, int i) { p.clickItem(FormList::Measures, rowInTurn(p, FormList::Measures, i)); });
}

void BM_ClickStrategy(benchmark::State &state)
{
    measure(state, nothing,
            [](RunningProgram &p, int i) { p.clickItem(FormList::Strategies, rowInTurn(p, FormList::Strategies, i)); });
}

// Three conditions deleted first, so that there is something to reset.
void BM_ResetConditions(benchmark::State &state)
{
    measure(
        state,
        [](RunningProgram &p, int) {
            p.restartAndSelect(FormList::Conditions, 3);
            p.clickButton(IDC_DELETE_CONDITIONS);
            RunningProgram::settle();
        },
        [](RunningProgram &p, int) { p.clickButton(IDC_RESET_CONDITIONS); });
}

// After a deletion, so that RESTART asks to save first (answered No).
void BM_Restart(benchmark::State &state)
{
    measure(
        state,
        [](RunningProgram &p, int) {
            p.restartAndSelect(FormList::Goals, 1);
            p.clickButton(IDC_DELETE_GOALS);
            RunningProgram::settle();
        },
        [](RunningProgram &p, int) { p.clickButton(IDC_RESTART); });
}

// Three goals deleted first, so that there is a step to take back.
void BM_Undo(benchmark::State &state)
{
    measure(
        state,
        [](RunningProgram &p, int) {
            p.restartAndSelect(FormList::Goals, 3);
            p.clickButton(IDC_DELETE_GOALS);
            RunningProgram::settle();
        },
        [](RunningProgram &p, int) { p.app().mainWindow()->command(QStringLiteral("ID_EDIT_UNDO"))->trigger(); });
}

// A project with three goals deleted, opened over the full knowledge base
// and the other way round in turn.
void BM_OpenProject(benchmark::State &state)
{
    measure(
        state,
        [](RunningProgram &p, int i) {
            const QString project = p.path(QStringLiteral("three-goals.dtt"));
            if (i == 0) {
                p.restartAndSelect(FormList::Goals, 3);
                p.clickButton(IDC_DELETE_GOALS);
                p.app().history().commands().SaveProjectFile(project);
            }
            p.restartAndSelect(FormList::Goals, 0);
        },
        [](RunningProgram &p, int) { p.app().history().OpenProjectFile(p.path(QStringLiteral("three-goals.dtt"))); });
}

// Enough for a 99th percentile; --iterations=N sets another count (a few for
// a profiler).
int iterations = 300;

void registerAll()
{
    const std::pair<const char *, void (*)(benchmark::State &)> actions[] = {
        {"BM_ClickGoal", BM_ClickGoal},
        {"BM_DeleteThreeGoals", BM_DeleteThreeGoals},
        {"BM_ClickMeasure", BM_ClickMeasure},
        {"BM_ClickStrategy", BM_ClickStrategy},
        {"BM_ResetConditions", BM_ResetConditions},
        {"BM_Restart", BM_Restart},
        {"BM_Undo", BM_Undo},
        {"BM_OpenProject", BM_OpenProject},
    };
    for (const auto &[name, function] : actions) {
        benchmark::RegisterBenchmark(name, function)
            ->ArgNames({"bundled", "why"})
            ->ArgsProduct({{static_cast<int>(Base::Dense), static_cast<int>(Base::Bundled)}, {0, 1}})
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Offscreen unless told otherwise, on a screen large enough that no
    // low-resolution warning comes up.
    QTemporaryDir screens;
    // The program's recovery records go to the run's folder, not the user's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(screens.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString config = screens.filePath(QStringLiteral("screens.json"));
        writeFile(config, R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                          R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--iterations="))
            iterations = std::max(1, argument.mid(13).toInt());
        else
            arguments.push_back(argv[i]);
    }
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    QApplication application(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

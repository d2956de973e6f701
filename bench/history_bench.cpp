// What Undo costs, on the bundled knowledge base (or a full-size generated
// one when the source tree lacks it): a Delete taken as a step (the form's
// snapshots before and after it, on top of the Delete itself), the Delete
// alone for comparison, and a step taken back and done again. Each Delete
// deletes the first goal, which rebuilds every list.

#include "knowledgebasefixture.h"
#include "screeninghistory.h"
#include "scripteddesktop.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kStep = QStringLiteral("Delete Goals");

struct Session {
    Session()
    {
        form.OnInitialUpdate(KnowledgeBaseFixture::bundledOrFullSize(QStringLiteral(QUENDREL_SOURCE_DIR "/data"),
                                                                     scratch.filePath(QStringLiteral("kb"))));
        fresh = std::make_unique<ScreeningForm::Snapshot>(form.snapshot());
    }

    // Undo puts the selection back too: the first goal may be selected
    // already.
    void selectFirstGoal()
    {
        if (!form.list(FormList::Goals).isSelected(0))
            form.UserClick(FormList::Goals, 0);
    }
    void deleteAsAStep()
    {
        selectFirstGoal();
        history.run(
            kStep, [this] { form.OnDeleteGoals(); }, StepRule::WhenFormChanged);
    }

    QTemporaryDir scratch;
    ScriptedDesktop desktop;
    ScreeningForm form{desktop};
    ProjectCommands commands{form, desktop};
    ScreeningHistory history{form, commands};
    std::unique_ptr<ScreeningForm::Snapshot> fresh;
};

void BM_Snapshot(benchmark::State &state)
{
    Session session;
    for (auto _ : state) {
        const ScreeningForm::Snapshot snapshot = session.form.snapshot();
        benchmark::DoNotOptimize(&snapshot);
    }
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

void BM_Restore(benchmark::State &state)
{
    Session session;
    for (auto _ : state)
        session.form.restore(*session.fresh);
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMicrosecond);

// The Delete alone: what the user waited for before there was Undo.
void BM_DeleteGoal(benchmark::State &state)
{
    Session session;
    for (auto _ : state) {
        session.selectFirstGoal();
        session.form.OnDeleteGoals();
        state.PauseTiming();
        session.form.restore(*session.fresh);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteGoal)->Unit(benchmark::kMicrosecond);

// The same Delete taken as a step: the difference is the cost of a step.
void BM_DeleteGoalAsAStep(benchmark::State &state)
{
    Session session;
    for (auto _ : state) {
        session.deleteAsAStep();
        state.PauseTiming();
        if (session.history.stack().count() != 1)
            state.SkipWithError("the Delete took no step");
        session.history.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteGoalAsAStep)->Unit(benchmark::kMicrosecond);

void BM_Undo(benchmark::State &state)
{
    Session session;
    for (auto _ : state) {
        state.PauseTiming();
        session.deleteAsAStep();
        state.ResumeTiming();
        session.history.undo();
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMicrosecond);

void BM_Redo(benchmark::State &state)
{
    Session session;
    session.deleteAsAStep();
    for (auto _ : state) {
        state.PauseTiming();
        session.history.undo();
        state.ResumeTiming();
        session.history.redo();
    }
}
BENCHMARK(BM_Redo)->Unit(benchmark::kMicrosecond);

}  // namespace

// The screening form's work per user action on a full-size knowledge base:
// the bundled one when the source tree has it, and a dense one where every
// cell is linked (every specific measure sorted into its list, every
// strategy and condition listed).

#include "knowledgebasefixture.h"
#include "screening/listbox.h"
#include "screening/screeningform.h"
#include "scripteddesktop.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

enum class Base { Dense, Bundled };

const QString kBundledDirectory = QStringLiteral(QUENDREL_SOURCE_DIR "/data");

bool bundledAvailable()
{
    return QFileInfo::exists(kBundledDirectory + QStringLiteral("/paras.txt")) &&
           QFileInfo::exists(kBundledDirectory + QStringLiteral("/matrices.txt"));
}

// A started form, or nothing (and the benchmark skipped) when the bundled
// knowledge base is asked for but absent.
struct StartedForm {
    ScriptedDesktop desktop;
    ScreeningForm form{desktop};
};

std::unique_ptr<StartedForm> start(benchmark::State &state)
{
    auto started = std::make_unique<StartedForm>();
    if (static_cast<Base>(state.range(0)) == Base::Bundled) {
        if (!bundledAvailable()) {
            state.SkipWithError("no bundled knowledge base in the source tree");
            return nullptr;
        }
        started->form.OnInitialUpdate(kBundledDirectory);
    } else {
        KnowledgeBaseFixture::everyCellLinked().loadInto(started->form.model());
        started->form.RefreshLists(RefreshArguments::everyList());
    }
    if (started->form.list(FormList::Goals).GetCount() == 0) {
        state.SkipWithError("the knowledge base lists no goal");
        return nullptr;
    }
    return started;
}

void withBases(benchmark::internal::Benchmark *b)
{
    b->ArgName("bundled")->Arg(static_cast<int>(Base::Dense))->Arg(static_cast<int>(Base::Bundled));
    b->Unit(benchmark::kMicrosecond);
}

void BM_RefreshAll(benchmark::State &state)
{
    auto s = start(state);
    if (!s)
        return;
    for (auto _ : state)
        s->form.RefreshLists(RefreshArguments::everyList());
}
BENCHMARK(BM_RefreshAll)->Apply(withBases);

void BM_ClickMeasure(benchmark::State &state)
{
    auto s = start(state);
    if (!s)
        return;
    const int count = s->form.list(FormList::Measures).GetCount();
    int k = 0;
    for (auto _ : state) {
        s->form.UserClick(FormList::Measures, k);
        k = (k + 1) % count;
    }
}
BENCHMARK(BM_ClickMeasure)->Apply(withBases);

void BM_ClickStrategy(benchmark::State &state)
{
    auto s = start(state);
    if (!s)
        return;
    const int count = s->form.list(FormList::Strategies).GetCount();
    int k = 0;
    for (auto _ : state) {
        s->form.UserClick(FormList::Strategies, k);
        k = (k + 1) % count;
    }
}
BENCHMARK(BM_ClickStrategy)->Apply(withBases);

// Deleting the first goal; the form is put back between iterations.
void BM_DeleteGoals(benchmark::State &state)
{
    auto s = start(state);
    if (!s)
        return;
    const QByteArray startingCells = s->form.model().workingBlock();
    for (auto _ : state) {
        state.PauseTiming();
        s->form.model().setWorkingBlock(startingCells);
        s->form.RefreshLists(RefreshArguments::everyList());
        s->form.UserClick(FormList::Goals, 0);
        state.ResumeTiming();
        s->form.OnDeleteGoals();
    }
}
BENCHMARK(BM_DeleteGoals)->Apply(withBases);

void BM_ResetConditions(benchmark::State &state)
{
    auto s = start(state);
    if (!s)
        return;
    for (auto _ : state)
        s->form.OnResetConditions();
}
BENCHMARK(BM_ResetConditions)->Apply(withBases);

// Filling the sorted specific measures list with every name, as for a
// measure linked to all of them: names arriving in order, reversed (each one
// goes before all the others) and shuffled.
enum class Arrival { InOrder, Reversed, Shuffled };

void BM_SortedFill(benchmark::State &state)
{
    KnowledgeBaseFixture kb;
    std::vector<QString> names;
    for (int s = 0; s < kSpecificMeasureCount; ++s)
        names.push_back(kb.name(Catalogue::SpecificMeasures, s) + QLatin1Char('\n'));
    switch (static_cast<Arrival>(state.range(0))) {
    case Arrival::InOrder:
        break;
    case Arrival::Reversed:
        std::reverse(names.begin(), names.end());
        break;
    case Arrival::Shuffled:
        std::shuffle(names.begin(), names.end(), std::mt19937(236));
        break;
    }
    ListBox box(ListBox::Selection::Single, ListBox::Order::Sorted);
    for (auto _ : state) {
        box.ResetContent();
        for (const QString &name : names)
            box.AddString(name);
        benchmark::DoNotOptimize(box.GetCount());
    }
}
BENCHMARK(BM_SortedFill)
    ->ArgName("arrival")
    ->Arg(static_cast<int>(Arrival::InOrder))
    ->Arg(static_cast<int>(Arrival::Reversed))
    ->Arg(static_cast<int>(Arrival::Shuffled))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

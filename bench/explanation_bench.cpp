// The explanation of the suggestions on the bundled knowledge base: as
// loaded, where every strategy is suggested and reached through many
// objectives, and after deletions that drop strategies, whose reasons are
// gathered too. Building it should take well under a millisecond, and so
// should the trees and chains of all ten strategies that the "Why?" window
// shows one at a time.

#include "reports/explanationchain.h"
#include "reports/explanationnode.h"
#include "reports/suggestionexplanation.h"
#include "screening/screeningform.h"
#include "scripteddesktop.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

enum class Screening { AsLoaded, AfterDeletions };

const QString kBundledDirectory = QStringLiteral(QUENDREL_SOURCE_DIR "/data");

struct StartedForm {
    ScriptedDesktop desktop;
    ScreeningForm form{desktop};
};

// The bundled knowledge base, as loaded or with every goal but the first and
// three quarters of the conditions deleted (three strategies drop out);
// false (and the benchmark skipped) when the source tree has no knowledge
// base.
bool start(benchmark::State &state, StartedForm &started)
{
    if (!QFileInfo::exists(kBundledDirectory + QStringLiteral("/paras.txt"))) {
        state.SkipWithError("no bundled knowledge base in the source tree");
        return false;
    }
    ScreeningForm &form = started.form;
    form.OnInitialUpdate(kBundledDirectory);
    if (static_cast<Screening>(state.range(0)) == Screening::AfterDeletions) {
        ListBox &goals = form.list(FormList::Goals);
        for (int i = 1; i < goals.GetCount(); ++i)
            goals.SetSel(i, true);
        form.OnDeleteGoals();
        ListBox &conditions = form.list(FormList::Conditions);
        for (int i = 0; i < conditions.GetCount() * 3 / 4; ++i)
            conditions.SetSel(i, true);
        form.OnDeleteConditions();
    }
    if (!started.desktop.log.isEmpty()) {
        state.SkipWithError("the knowledge base did not load cleanly");
        return false;
    }
    return true;
}

void withScreenings(benchmark::internal::Benchmark *b)
{
    b->ArgName("deleted")->Arg(static_cast<int>(Screening::AsLoaded))->Arg(static_cast<int>(Screening::AfterDeletions));
    b->Unit(benchmark::kMicrosecond);
}

void BM_BuildExplanation(benchmark::State &state)
{
    StartedForm started;
    if (!start(state, started))
        return;
    for (auto _ : state) {
        SuggestionExplanation explanation(started.form.model());
        benchmark::DoNotOptimize(explanation.strategies().data());
    }
    int suggested = 0;
    const SuggestionExplanation explanation(started.form.model());
    for (const SuggestionExplanation::Strategy &s : explanation.strategies())
        suggested += s.suggested ? 1 : 0;
    state.counters["suggested"] = suggested;
}
BENCHMARK(BM_BuildExplanation)->Apply(withScreenings);

void BM_ExplanationText(benchmark::State &state)
{
    StartedForm started;
    if (!start(state, started))
        return;
    const SuggestionExplanation::Source source{kBundledDirectory, QStringLiteral("screening.dtt")};
    for (auto _ : state) {
        const QByteArray text = SuggestionExplanation(started.form.model()).text(source);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(BM_ExplanationText)->Apply(withScreenings);

void BM_ExplanationJson(benchmark::State &state)
{
    StartedForm started;
    if (!start(state, started))
        return;
    for (auto _ : state) {
        const QByteArray json = SuggestionExplanation(started.form.model()).json();
        benchmark::DoNotOptimize(json.constData());
    }
}
BENCHMARK(BM_ExplanationJson)->Apply(withScreenings);

void BM_TreesAndChains(benchmark::State &state)
{
    StartedForm started;
    if (!start(state, started))
        return;
    const SuggestionExplanation explanation(started.form.model());
    for (auto _ : state) {
        for (const SuggestionExplanation::Strategy &s : explanation.strategies()) {
            const ExplanationNode tree = ExplanationNode::of(s);
            const ExplanationChain chain = ExplanationChain::of(s, tree);
            benchmark::DoNotOptimize(chain.links.data());
        }
    }
}
BENCHMARK(BM_TreesAndChains)->Apply(withScreenings);

}  // namespace

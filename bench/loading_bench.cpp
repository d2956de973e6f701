// Loading a full-size knowledge base: both files, as at start-up.

#include "knowledgebasefixture.h"
#include "matrixfile.h"
#include "parameterfile.h"
#include "scripteddesktop.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadKnowledgeBase(benchmark::State &state)
{
    QTemporaryDir dir;
    KnowledgeBaseFixture::everyThirdColumnLinked().writeTo(dir.path());
    const QString paras = dir.filePath(QStringLiteral("paras.txt"));
    const QString matrices = dir.filePath(QStringLiteral("matrices.txt"));
    ScriptedDesktop desktop;
    for (auto _ : state) {
        ScreeningModel model;
        const bool loaded = LoadParameters(model, desktop, paras) && LoadMatrices(model, desktop, matrices);
        benchmark::DoNotOptimize(loaded);
        if (!loaded)
            state.SkipWithError("the knowledge base did not load");
    }
}
BENCHMARK(BM_LoadKnowledgeBase)->Unit(benchmark::kMicrosecond);

}  // namespace

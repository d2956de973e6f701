// The report document of the bundled knowledge base, as loaded: building its
// content, writing the HTML file's bytes, and laying it out and writing the
// PDF file's bytes (which should take well under half a second). The PDF
// needs a QGuiApplication: this program makes one on the offscreen platform.

#include "reportpdf.h"
#include "reports/reportdocument.h"
#include "reports/reporthtml.h"
#include "screening/screeningform.h"
#include "scripteddesktop.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

const QString kBundledDirectory = QStringLiteral(QUENDREL_SOURCE_DIR "/data");

struct Bundled {
    ScriptedDesktop desktop;
    ScreeningForm form{desktop};
    ReportDocument::Source source;
};

bool start(benchmark::State &state, Bundled &bundled)
{
    if (!QFileInfo::exists(kBundledDirectory + QStringLiteral("/paras.txt"))) {
        state.SkipWithError("no bundled knowledge base in the source tree");
        return false;
    }
    bundled.form.OnInitialUpdate(kBundledDirectory);
    bundled.source = {kBundledDirectory, std::nullopt, false, QDate(2026, 12, 17),
                      ReportDocument::readLogo(kBundledDirectory)};
    return true;
}

void BM_BuildDocument(benchmark::State &state)
{
    Bundled bundled;
    if (!start(state, bundled))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportDocument::build(bundled.form.model(), bundled.source));
}
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);

void BM_WriteHtml(benchmark::State &state)
{
    Bundled bundled;
    if (!start(state, bundled))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportHtml::write(ReportDocument::build(bundled.form.model(), bundled.source)));
}
BENCHMARK(BM_WriteHtml)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State &state)
{
    Bundled bundled;
    if (!start(state, bundled))
        return;
    const QDateTime created = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf =
            ReportPdf::write(ReportDocument::build(bundled.form.model(), bundled.source), ReportPageSize::A4, created);
        bytes = pdf.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // Drawn offscreen, as quendrel-report draws it.
    int qtArgc = 3;
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char *qtArgv[] = {argv[0], platform, offscreen, nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Saving and opening a project and writing a Level 2 report, on the bundled
// knowledge base (or a dense one of full size when it is not there).

#include "commands/projectcommands.h"
#include "knowledgebasefixture.h"
#include "reports/screeningreport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Nobody to ask; the figures measure the files and the model only.
class SilentDesktop : public Desktop
{
public:
    // Every question is answered No, every file chooser acts as if cancelled and the text viewer
    // always reports success, so no call waits on a person.
    void ShowNotice(const QString &) override {}
    void ShowWarning(const QString &) override {}
    bool AskYesNo(const QString &) override { return false; }
    std::optional<QString> ChooseFileToOpen(const FileDialogSpec &) override { return std::nullopt; }
    std::optional<QString> ChooseFileToSave(const FileDialogSpec &) override { return std::nullopt; }
    bool OpenInTextViewer(const QString &) override { return true; }
    void EndProgram(int) override {}
};

// A started form and a scratch folder for the files the benchmarks write.
struct Session {
    // The knowledge base comes from bundledOrFullSize, given a kb folder inside scratch for the
    // case where it has to write one.
    Session()
    {
        form.OnInitialUpdate(KnowledgeBaseFixture::bundledOrFullSize(QStringLiteral(QUENDREL_SOURCE_DIR "/data"),
                                                                     scratch.filePath(QStringLiteral("kb"))));
    }

    QString file(const char *name) const { return scratch.filePath(QString::fromLatin1(name)); }

    // Declared first, so the folder exists before the constructor body runs and is removed only
    // after the form and commands are gone.
    QTemporaryDir scratch;
    SilentDesktop desktop;
    // Built on desktop, so desktop must be declared before it; commands likewise needs both.
    ScreeningForm form{desktop};
    ProjectCommands commands{form, desktop};
};

void BM_SaveProject(benchmark::State &state)
{
    Session session;
    const QString path = session.file("project.dtt");
    for (auto _ : state) {
        if (!session.commands.SaveProjectFile(path))
            state.SkipWithError("the project was not saved");
    }
    // Throughput is counted as kMatrixSetBytes per save, a fixed figure rather than the size of
    // the written file.
    state.SetBytesProcessed(state.iterations() * kMatrixSetBytes);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMicrosecond);

void BM_OpenProject(benchmark::State &state)
{
    Session session;
    const QString path = session.file("project.dtt");
    // Saved once before timing, so every iteration opens the same file.
    session.commands.SaveProjectFile(path);
    for (auto _ : state) {
        if (!session.commands.OpenProjectFile(path))
            state.SkipWithError("the project did not open");
    }
    state.SetBytesProcessed(state.iterations() * kMatrixSetBytes);
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMicrosecond);

void BM_BuildLevel2Report(benchmark::State &state)
{
    Session session;
    // Bytes are summed over iterations from each report's real size, unlike the fixed figure used
    // for projects.
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray report = ScreeningReport::build(session.form.model(), true);
        bytes += report.size();
        benchmark::DoNotOptimize(report.constData());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_BuildLevel2Report)->Unit(benchmark::kMicrosecond);

void BM_WriteLevel2Report(benchmark::State &state)
{
    Session session;
    const QString path = session.file("report.txt");
    qint64 bytes = 0;
    // Each iteration builds the report again and overwrites the same file, so the time is build
    // plus write; the gap to BM_BuildLevel2Report is the write.
    for (auto _ : state) {
        const QByteArray report = ScreeningReport::build(session.form.model(), true);
        if (!ScreeningReport::write(path, report))
            state.SkipWithError("the report was not written");
        bytes += report.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteLevel2Report)->Unit(benchmark::kMicrosecond);

}  // namespace

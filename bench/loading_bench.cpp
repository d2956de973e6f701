// Loading a full-size knowledge base: both files, as at start-up; and a
// parameter file whose first count is far beyond its catalogue's capacity
// before a gigabyte of empty lines, beside a plain read of the same file.

#include "formats/matrixfile.h"
#include "formats/parameterfile.h"
#include "knowledgebasefixture.h"
#include "scripteddesktop.h"

#include <QFile>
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
        // The && means the matrix file is read only after the parameter file has loaded.
        const bool loaded = LoadParameters(model, desktop, paras) && LoadMatrices(model, desktop, matrices);
        benchmark::DoNotOptimize(loaded);
        if (!loaded)
            state.SkipWithError("the knowledge base did not load");
    }
}
BENCHMARK(BM_LoadKnowledgeBase)->Unit(benchmark::kMicrosecond);

// One newline per line, so the body is 2^30 bytes, written below as 1024 blocks of 1 MiB.
constexpr qint64 kHugeFileLines = qint64(1) << 30;
constexpr qint64 kReadChunkBytes = 64 * 1024;

// The huge file, made once in a folder of its own and removed at exit.
class HugeParameterFile
{
public:
    // A function-local static, built on the first call and shared by both benchmarks below; it is
    // destroyed at exit, when its QTemporaryDir removes the folder.
    static const HugeParameterFile &get()
    {
        static const HugeParameterFile file;
        return file;
    }

    QString path() const { return m_dir.filePath(QStringLiteral("paras.txt")); }
    qint64 bytes() const { return m_bytes; }

private:
    HugeParameterFile()
    {
        QFile file(path());
        // When the file cannot be created, m_bytes stays 0 and the byte counts below report
        // nothing.
        if (!file.open(QIODevice::WriteOnly))
            return;
        // 2147483647 is the largest 32-bit signed int, far past what the catalogue can hold.
        const QByteArray header = QByteArrayLiteral("2147483647 Goals\n");
        file.write(header);
        const QByteArray block(1024 * 1024, '\n');
        for (qint64 written = 0; written < kHugeFileLines; written += block.size())
            file.write(block);
        m_bytes = file.size();
    }

    QTemporaryDir m_dir;
    qint64 m_bytes = 0;
};

void BM_LoadParametersPastCapacity(benchmark::State &state)
{
    const HugeParameterFile &file = HugeParameterFile::get();
    ScriptedDesktop desktop;
    for (auto _ : state) {
        ScreeningModel model;
        const bool loaded = LoadParameters(model, desktop, file.path());
        benchmark::DoNotOptimize(loaded);
        if (!loaded)
            state.SkipWithError("the file did not load");
    }
    // Iterations times the file's size gives the throughput column; the plain read reports the
    // same figure, so the two compare directly.
    state.SetBytesProcessed(state.iterations() * file.bytes());
}
BENCHMARK(BM_LoadParametersPastCapacity)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfTheSameFile(benchmark::State &state)
{
    const HugeParameterFile &file = HugeParameterFile::get();
    QByteArray chunk(kReadChunkBytes, Qt::Uninitialized);
    for (auto _ : state) {
        QFile in(file.path());
        if (!in.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file cannot be read");
            break;
        }
        qint64 total = 0;
        // read returns 0 at the end of the file and -1 on an error; both stop the loop.
        for (qint64 got; (got = in.read(chunk.data(), chunk.size())) > 0;)
            total += got;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * file.bytes());
}
BENCHMARK(BM_PlainReadOfTheSameFile)->Unit(benchmark::kMillisecond);

}  // namespace

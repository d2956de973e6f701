// The report writer over arbitrary working cells and names: the input's first
// kMatrixSetBytes bytes are the cells (missing ones are 0), the rest are the
// names, catalogue after catalogue, separated by NUL bytes. Both levels are
// built and written, and the file must hold the built bytes exactly.

#include "fuzzinput.h"
#include "fuzzrequire.h"
#include "reports/screeningreport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Where the reports are written: in memory where the system has such a
// folder, and removed at exit.
const QTemporaryDir &outputFolder()
{
    static const QTemporaryDir dir(
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/quendrel-fuzz-XXXXXX"));
    return dir;
}

ScreeningModel modelOf(const uint8_t *data, size_t size)
{
    ScreeningModel model;
    const size_t cells = std::min(size, static_cast<size_t>(kMatrixSetBytes));
    QByteArray block(kMatrixSetBytes, '\0');
    std::copy(data, data + cells, block.begin());
    model.setWorkingBlock(block);

    const QList<QByteArray> names =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data) + cells, static_cast<qsizetype>(size - cells))
            .split('\0');
    qsizetype next = 0;
    for (Catalogue c : kAllCatalogues) {
        for (int i = 0; i < capacity(c) && next < names.size(); ++i)
            model.setName(c, i, QString::fromLatin1(names[next++]));
    }
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    require(outputFolder().isValid());
    const ScreeningModel model = modelOf(data, size);
    const QString path = outputFolder().filePath(QStringLiteral("report.txt"));
    for (bool detailed : {false, true}) {
        const QByteArray report = ScreeningReport::build(model, detailed);
        require(report.startsWith(detailed ? "System Report (Level 2)\r\n" : "System Report (Level 1)\r\n"));
        require(report.endsWith("\r\nEnd of Report."));
        // Every line feed, the names' own included, is written as CR LF.
        for (qsizetype i = report.indexOf('\n'); i >= 0; i = report.indexOf('\n', i + 1))
            require(i > 0 && report[i - 1] == '\r');

        require(ScreeningReport::write(path, report));
        QFile written(path);
        require(written.open(QIODevice::ReadOnly));
        require(written.readAll() == report);
    }
    return 0;
}

// Importing the knowledge base's CSV files as quendrel-kb import does. The
// input's first byte picks one of the seven files and the rest replaces it in
// a clean export of the bundled knowledge base. Whatever the sheet holds, the
// import ends with problems placed in the files, or with a model whose own
// export imports back to the same names and cells.

#include "consoledesktop.h"
#include "formats/csvtable.h"
#include "formats/knowledgebasecsv.h"
#include "formats/matrixfile.h"
#include "formats/parameterfile.h"
#include "fuzzrequire.h"

#include <QDir>

namespace {

QHash<QString, QByteArray> filesOf(const ScreeningModel &model)
{
    QHash<QString, QByteArray> files;
    for (const auto &[name, bytes] : KnowledgeBaseCsv::exportFiles(model))
        files.insert(name, bytes);
    return files;
}

const QHash<QString, QByteArray> &bundledFiles()
{
    static const QHash<QString, QByteArray> files = [] {
        ConsoleDesktop desktop;
        ScreeningModel model;
        const QDir dir(QStringLiteral(QUENDREL_DATA_DIR));
        require(LoadParameters(model, desktop, dir.filePath(QString::fromLatin1(kParameterFileName))));
        require(LoadMatrices(model, desktop, dir.filePath(QString::fromLatin1(kMatrixFileName))));
        return filesOf(model);
    }();
    return files;
}

bool sameKnowledgeBase(const ScreeningModel &a, const ScreeningModel &b)
{
    for (Catalogue c : kAllCatalogues) {
        if (a.names(c) != b.names(c))
            return false;
    }
    return a.baseMatrices() == b.baseMatrices();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray sheet(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    CsvSyntaxError syntax;
    if (!CsvTable::parse(sheet, &syntax))
        require(syntax.row >= 1 && syntax.column >= 0 && !syntax.text.isEmpty());

    const QStringList names = KnowledgeBaseCsv::fileNames();
    const QString replaced = names.at(data[0] % names.size());
    QHash<QString, QByteArray> files = bundledFiles();
    files.insert(replaced, sheet);

    const KnowledgeBaseCsv::Import imported = KnowledgeBaseCsv::importFiles(files);
    for (const SheetProblem &problem : imported.problems)
        require(names.contains(problem.file) && problem.row >= 0 && problem.column >= 0 && !problem.text.isEmpty());
    if (imported.problems.empty()) {
        const KnowledgeBaseCsv::Import again = KnowledgeBaseCsv::importFiles(filesOf(imported.model));
        require(again.problems.empty());
        require(sameKnowledgeBase(again.model, imported.model));
    }
    return 0;
}

#include "formats/projectfile.h"

#include "io/durablefile.h"
#include "io/regularfile.h"
#include "messages.h"
#include "model/knowledgebase.h"

#include <QCoreApplication>

FileDialogSpec ProjectFile::dialogSpec()
{
    return {QCoreApplication::translate("ProjectFile", "Path Files (*.dtt)"), QStringLiteral("dtt"),
            QStringLiteral("*.dtt")};
}

bool ProjectFile::write(const QString &path, const QByteArray &matrices)
{
    if (matrices.size() != kMatrixSetBytes)
        return false;
    return WriteFileDurably(path, matrices);
}

std::optional<QByteArray> ProjectFile::read(const QString &path)
{
    // One byte more than a project holds tells a longer file from a full one
    // without reading all of it.
    std::optional<QByteArray> block = ReadFileHead(path, kMatrixSetBytes + 1);
    if (!block || block->size() != kMatrixSetBytes)
        return std::nullopt;
    return block;
}

bool ProjectFile::open(const QString &path, ScreeningModel &model, Desktop &desktop)
{
    // The file is read whole before any cell changes.
    const std::optional<QByteArray> matrices = read(path);
    if (!matrices) {
        desktop.ShowNotice(Messages::text(Messages::kFileReadFailed));
        return false;
    }
    model.setWorkingBlock(*matrices);
    return true;
}

#pragma once

#include "desktop.h"
#include "model/screeningmodel.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The project file: the six working matrices as one block of kMatrixSetBytes
// bytes in canonical order, nothing before or after them.
class ProjectFile
{
public:
    // The open and save dialogs of a project.
    static FileDialogSpec dialogSpec();

    // Writes the block to the file at path as WriteFileDurably does: on
    // failure an existing file stays untouched. The block must be
    // kMatrixSetBytes long.
    static bool write(const QString &path, const QByteArray &matrices);

    // The whole block of a project file; nothing when the path cannot be
    // read or the file is not exactly kMatrixSetBytes long. Any byte value
    // is accepted.
    static std::optional<QByteArray> read(const QString &path);

    // Open Project once the file is chosen: its block replaces the working
    // matrices. A file that is not one whole project shows the program's
    // message and changes nothing. Neither the modified flag nor the lists
    // are touched.
    static bool open(const QString &path, ScreeningModel &model, Desktop &desktop);
};

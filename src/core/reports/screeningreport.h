#pragma once

#include "desktop.h"
#include "model/screeningmodel.h"

#include <QByteArray>
#include <QString>

// The plain-text report of the screening state: what the user selected and
// what the system suggests, from the working matrices and the catalogue
// names. Level 1 lists the items of seven sections; Level 2 adds, under each
// item, the items linked to it and leaves out the seventh section.
class ScreeningReport
{
public:
    // The save dialog of a report.
    static FileDialogSpec dialogSpec();

    // The report file's bytes: one byte per character (Latin-1), every line
    // feed written as CR LF, names included, and nothing after the closing
    // words.
    static QByteArray build(const ScreeningModel &model, bool detailed);

    // Writes the report to the file at path as WriteFileDurably does. False
    // on failure, when an existing file stays untouched.
    static bool write(const QString &path, const QByteArray &report);
};

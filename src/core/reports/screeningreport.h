#pragma once

#include "desktop.h"
#include "model/screeningmodel.h"

#include <QByteArray>
#include <QString>

#include <vector>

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

    // An item of a section and, as Level 2 lists them under it, the items of
    // the related catalogue linked to it; all in catalogue order.
    struct Entry {
        int item;
        std::vector<int> linked;
    };
    struct Section {
        Catalogue catalogue;
        Catalogue linkedCatalogue;  // whose names Level 2 lists under each item
        std::vector<Entry> entries;
    };
    // What the report lists, read from a set of matrices (the working ones for
    // the report itself): selected goals, linked objectives, applicable
    // measures and specific measures, selected conditions, suggested
    // strategies and their contract terms. The specific measures and the
    // contract terms have nothing linked under them.
    struct Sections {
        Section goals;
        Section objectives;
        Section measures;
        Section specifics;
        Section conditions;
        Section strategies;
        Section contractTerms;
    };
    static Sections sections(const ScreeningModel &model, const MatrixSet &matrices);

    // Writes the report to the file at path as WriteFileDurably does. False
    // on failure, when an existing file stays untouched.
    static bool write(const QString &path, const QByteArray &report);
};

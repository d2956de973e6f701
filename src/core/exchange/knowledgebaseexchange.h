#pragma once

#include "desktop.h"

#include <QString>
#include <QStringList>

// What an export or an import did.
struct ExchangeOutcome {
    enum class Result {
        Written,
        NothingWritten,
        // Writing failed and some files could not be put back; the errors
        // name them.
        PartlyWritten,
    };
    Result result = Result::NothingWritten;
    // Why the files were not written; each a line for a person.
    QStringList errors;
    // What the content review found in an import that was written anyway.
    QStringList warnings;
    // The files an export refused to write over; the errors name them too.
    QStringList existing;
};

// The round trip of a knowledge base through a spreadsheet: export writes the
// knowledge base of a directory as CSV files, import reads them back and
// writes paras.txt and matrices.txt in the layout of the bundled ones. The
// welcome picture, logo.bmp, travels with the files when there is one. Both
// write their files as one set, into a directory they create when it is
// missing, and write nothing when they refuse.
class KnowledgeBaseExchange
{
public:
    // Loads knowledgeBaseDir/paras.txt and knowledgeBaseDir/matrices.txt as
    // the program does at start-up (its messages go to the desktop) and,
    // when both load, writes the CSV files into csvDir, with a copy of
    // knowledgeBaseDir/logo.bmp when there is one. A sheet in csvDir may hold
    // a person's edits: when any of the files is there already, nothing is
    // written unless `replaceExisting`.
    static ExchangeOutcome exportCsv(const QString &knowledgeBaseDir, const QString &csvDir, Desktop &desktop,
                                     bool replaceExisting = false);

    // Reads the CSV files of csvDir and, when every name and cell is right,
    // writes knowledgeBaseDir/paras.txt and knowledgeBaseDir/matrices.txt,
    // and a copy of csvDir/logo.bmp when there is one, all three as one set.
    // The review's findings are warnings, or with `strict` refusals.
    static ExchangeOutcome importCsv(const QString &csvDir, const QString &knowledgeBaseDir, bool strict);
};

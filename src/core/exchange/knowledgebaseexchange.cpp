#include "exchange/knowledgebaseexchange.h"

#include "formats/knowledgebasecsv.h"
#include "formats/knowledgebasefolder.h"
#include "formats/matrixfile.h"
#include "formats/parameterfile.h"
#include "io/regularfile.h"
#include "io/replacefilestogether.h"
#include "model/screeningmodel.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Largest CSV file read; a knowledge base's largest sheet is some 60 KB.
constexpr qint64 kLargestSheet = 16 * 1024 * 1024;

namespace Text {
const char kUnreadable[] = "%1: cannot be read: it is missing, not a regular file, or not readable";
const char kTooLarge[] = "%1: larger than %2 MB, far more than any knowledge base needs";
const char kNotADirectory[] = "%1: not a directory";
const char kNoDirectory[] = "%1: the directory cannot be created";
const char kNotKept[] = "%1: cannot be read to be put back if writing fails, so it is left alone";
const char kWriteFailed[] = "%1: cannot be written";
const char kRestoreFailed[] = "%1: cannot be written, and %2 could not be put back: it holds the new content";
const char kWarning[] = "%1: warning: %2";
}  // namespace Text

QString text(const char *t)
{
    return QString::fromLatin1(t);
}

// Writes the files as one set into the directory, creating it when missing
// and removing it again when the set could not be written.
void writeSet(const QString &directory, const std::vector<std::pair<QString, QByteArray>> &contents,
              ExchangeOutcome &outcome)
{
    const QFileInfo info(directory);
    bool created = false;
    if (info.exists() && !info.isDir()) {
        outcome.errors << text(Text::kNotADirectory).arg(directory);
        return;
    }
    if (!info.exists()) {
        if (!QDir().mkdir(directory)) {
            outcome.errors << text(Text::kNoDirectory).arg(directory);
            return;
        }
        created = true;
    }
    std::vector<FileReplacement> files;
    for (const auto &[name, bytes] : contents)
        files.push_back({QDir(directory).filePath(name), bytes});
    const FileSetOutcome result = ReplaceFilesTogether(files);
    switch (result.result) {
    case FileSetOutcome::Result::Replaced:
        outcome.result = ExchangeOutcome::Result::Written;
        return;
    case FileSetOutcome::Result::NotKept:
        outcome.errors << text(Text::kNotKept).arg(result.path);
        break;
    case FileSetOutcome::Result::WriteFailed:
        outcome.errors << text(Text::kWriteFailed).arg(result.path);
        break;
    case FileSetOutcome::Result::RestoreFailed:
        for (const QString &path : result.stillNew)
            outcome.errors << text(Text::kRestoreFailed).arg(result.path, path);
        outcome.result = ExchangeOutcome::Result::PartlyWritten;
        return;
    }
    if (created)
        QDir().rmdir(directory);
}

std::optional<QByteArray> readSheet(const QString &path, ExchangeOutcome &outcome)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() > kLargestSheet) {
        outcome.errors << text(Text::kTooLarge).arg(path, QString::number(kLargestSheet / (1024 * 1024)));
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = ReadFileHead(path, kLargestSheet + 1);
    if (!bytes)
        outcome.errors << text(Text::kUnreadable).arg(path);
    else if (bytes->size() > kLargestSheet)
        outcome.errors << text(Text::kTooLarge).arg(path, QString::number(kLargestSheet / (1024 * 1024)));
    else
        return bytes;
    return std::nullopt;
}

}  // namespace

ExchangeOutcome KnowledgeBaseExchange::exportCsv(const QString &knowledgeBaseDir, const QString &csvDir,
                                                 Desktop &desktop)
{
    ExchangeOutcome outcome;
    ScreeningModel model;
    const KnowledgeBaseLoad load = LoadKnowledgeBase(model, desktop, knowledgeBaseDir);
    if (load.problem.line > 0)
        outcome.errors << QStringLiteral("%1: %2").arg(load.matricesPath, describeMatrixFileProblem(load.problem));
    if (!load.loaded()) {
        // The loaders' own messages say why.
        return outcome;
    }
    writeSet(csvDir, KnowledgeBaseCsv::exportFiles(model), outcome);
    return outcome;
}

ExchangeOutcome KnowledgeBaseExchange::importCsv(const QString &csvDir, const QString &knowledgeBaseDir, bool strict)
{
    ExchangeOutcome outcome;
    QHash<QString, QByteArray> files;
    for (const QString &name : KnowledgeBaseCsv::fileNames()) {
        if (const std::optional<QByteArray> bytes = readSheet(QDir(csvDir).filePath(name), outcome))
            files.insert(name, *bytes);
    }
    if (!outcome.errors.isEmpty())
        return outcome;

    const KnowledgeBaseCsv::Import read = KnowledgeBaseCsv::importFiles(files);
    for (const SheetProblem &problem : read.problems)
        outcome.errors << problem.describe(csvDir);
    if (!outcome.errors.isEmpty())
        return outcome;
    for (const SheetProblem &warning : read.warnings) {
        if (strict)
            outcome.errors << warning.describe(csvDir);
        else
            outcome.warnings << text(Text::kWarning).arg(warning.where(csvDir), warning.text);
    }
    if (!outcome.errors.isEmpty())
        return outcome;

    writeSet(knowledgeBaseDir,
             {{QString::fromLatin1(kParameterFileName), ParameterFileText(read.model)},
              {QString::fromLatin1(kMatrixFileName), MatrixFileText(read.model.m_base)}},
             outcome);
    return outcome;
}

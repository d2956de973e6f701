/*
 * Carries out the CSV export and import of a knowledge base. Export loads the knowledge base into
 * a fresh ScreeningModel, turns it into sheet contents and adds the logo. Import reads each sheet
 * under a size limit, parses the sheets, runs the content review, then renders the parameter and
 * matrix files. Both collect messages in one ExchangeOutcome and stop after the first stage that
 * left errors. So writeSet, which replaces the files as one set through ReplaceFilesTogether, runs
 * only when every earlier stage succeeded.
 */
#include "exchange/knowledgebaseexchange.h"

#include "exchange/knowledgebasereview.h"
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
// The welcome picture is copied as it stands; the bundled one is some 37 KB.
constexpr qint64 kLargestLogo = 64 * 1024 * 1024;

namespace Text {
// Each %1 is a path. In kTooLarge, %2 is the limit in whole megabytes. In kRestoreFailed, %1 is
// the file that failed and %2 is one left holding new content.
const char kUnreadable[] = "%1: cannot be read: it is missing, not a regular file, or not readable";
const char kTooLarge[] = "%1: larger than %2 MB, far more than any knowledge base needs";
const char kNotADirectory[] = "%1: not a directory";
const char kNoDirectory[] = "%1: the directory cannot be created";
const char kNotKept[] = "%1: cannot be read to be put back if writing fails, so it is left alone";
const char kWriteFailed[] = "%1: cannot be written";
const char kRestoreFailed[] = "%1: cannot be written, and %2 could not be put back: it holds the new content";
const char kWarning[] = "%1: warning: %2";
const char kExists[] = "%1: exists already and may hold edits, so it is left alone";
}  // namespace Text

QString text(const char *t)
{
    return QString::fromLatin1(t);
}

// The content review's findings, each at its place in the CSV files, in the
// files' order.
std::vector<SheetProblem> reviewInSheets(const ScreeningModel &model)
{
    // Each finding is turned into a sheet position according to its place; sortByPlace then orders
    // them as the files are ordered.
    std::vector<SheetProblem> located;
    for (const ReviewFinding &finding : KnowledgeBaseReview::review(model)) {
        switch (finding.place) {
        case ReviewFinding::Place::Name:
            located.push_back(KnowledgeBaseCsv::atName(finding.catalogue, finding.index, finding.text));
            break;
        case ReviewFinding::Place::MatrixRow:
            located.push_back(KnowledgeBaseCsv::atMatrixRow(finding.matrix, finding.index, finding.text));
            break;
        case ReviewFinding::Place::MatrixColumn:
            located.push_back(KnowledgeBaseCsv::atMatrixColumn(finding.matrix, finding.index, finding.text));
            break;
        }
    }
    KnowledgeBaseCsv::sortByPlace(located);
    return located;
}

// Writes the files as one set into the directory, creating it when missing
// and removing it again when the set could not be written.
void writeSet(const QString &directory, const std::vector<std::pair<QString, QByteArray>> &contents,
              ExchangeOutcome &outcome)
{
    const QFileInfo info(directory);
    bool created = false;
    // A path that exists but is not a directory is refused before anything is created.
    if (info.exists() && !info.isDir()) {
        outcome.errors << text(Text::kNotADirectory).arg(directory);
        return;
    }
    if (!info.exists()) {
        if (!QDir().mkdir(directory)) {
            outcome.errors << text(Text::kNoDirectory).arg(directory);
            return;
        }
        // Only a directory made here is removed after a failure. rmdir removes only an empty
        // directory.
        created = true;
    }
    std::vector<FileReplacement> files;
    for (const auto &[name, bytes] : contents)
        files.push_back({QDir(directory).filePath(name), bytes});
    const FileSetOutcome result = ReplaceFilesTogether(files);
    switch (result.result) {
    // NotKept and WriteFailed break to the clean-up and leave the result as NothingWritten.
    // RestoreFailed adds one error for each file still holding new content, sets PartlyWritten and
    // keeps the directory, because files remain in it.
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

std::optional<QByteArray> readWhole(const QString &path, qint64 largest, ExchangeOutcome &outcome)
{
    const QFileInfo info(path);
    // The size from the file's metadata rejects a large regular file without reading it. For
    // anything else the size is not checked here, and the bounded read below decides.
    if (info.isFile() && info.size() > largest) {
        outcome.errors << text(Text::kTooLarge).arg(path, QString::number(largest / (1024 * 1024)));
        return std::nullopt;
    }
    // Reads at most one byte more than the limit, so a file that grew after the check, or one
    // whose size was not checked, still shows as too large. With the 16 MB sheet limit, 16 MiB + 1
    // bytes read means refusal.
    std::optional<QByteArray> bytes = ReadFileHead(path, largest + 1);
    if (!bytes)
        outcome.errors << text(Text::kUnreadable).arg(path);
    else if (bytes->size() > largest)
        outcome.errors << text(Text::kTooLarge).arg(path, QString::number(largest / (1024 * 1024)));
    else
        return bytes;
    return std::nullopt;
}

std::optional<QByteArray> readSheet(const QString &path, ExchangeOutcome &outcome)
{
    return readWhole(path, kLargestSheet, outcome);
}

// Adds the directory's logo.bmp to the files to write, when there is one; a
// picture that is there but cannot be read whole is an error.
void addLogo(const QString &directory, std::vector<std::pair<QString, QByteArray>> &files, ExchangeOutcome &outcome)
{
    const QString name = QString::fromLatin1(kLogoFileName);
    const QString path = QDir(directory).filePath(name);
    // A missing logo is not an error. Only a logo that is there and cannot be read whole adds an
    // error.
    if (!QFileInfo::exists(path))
        return;
    if (const std::optional<QByteArray> bytes = readWhole(path, kLargestLogo, outcome))
        files.emplace_back(name, *bytes);
}

// The files of the set that are already in the directory.
QStringList existingFiles(const QString &directory, const std::vector<std::pair<QString, QByteArray>> &files)
{
    QStringList existing;
    for (const auto &file : files) {
        const QString path = QDir(directory).filePath(file.first);
        const QFileInfo info(path);
        // isSymLink also counts a link whose target is missing, which exists() reports as absent,
        // so such a link at a target name also blocks the export.
        if (info.exists() || info.isSymLink())
            existing << path;
    }
    return existing;
}

}  // namespace

ExchangeOutcome KnowledgeBaseExchange::exportCsv(const QString &knowledgeBaseDir, const QString &csvDir,
                                                 Desktop &desktop, bool replaceExisting)
{
    ExchangeOutcome outcome;
    ScreeningModel model;
    const KnowledgeBaseLoad load = LoadKnowledgeBase(model, desktop, knowledgeBaseDir);
    // A positive line marks a problem found in the matrix file. It is recorded here, and the check
    // below still decides whether the export goes on.
    if (load.problem.line > 0)
        outcome.errors << QStringLiteral("%1: %2").arg(load.matricesPath, describeMatrixFileProblem(load.problem));
    if (!load.loaded()) {
        // The loaders' own messages say why.
        return outcome;
    }
    std::vector<std::pair<QString, QByteArray>> files = KnowledgeBaseCsv::exportFiles(model);
    // The logo is read before the check, so an unreadable logo stops the export as well.
    addLogo(knowledgeBaseDir, files, outcome);
    if (!outcome.errors.isEmpty())
        return outcome;
    // Every file already there is named, and then nothing at all is written.
    if (!replaceExisting) {
        outcome.existing = existingFiles(csvDir, files);
        for (const QString &path : outcome.existing)
            outcome.errors << text(Text::kExists).arg(path);
        if (!outcome.existing.isEmpty())
            return outcome;
    }
    writeSet(csvDir, files, outcome);
    return outcome;
}

ExchangeOutcome KnowledgeBaseExchange::importCsv(const QString &csvDir, const QString &knowledgeBaseDir, bool strict)
{
    ExchangeOutcome outcome;
    QHash<QString, QByteArray> files;
    // Every sheet is tried even after one fails, so one run reports all the unreadable or
    // oversized sheets.
    for (const QString &name : KnowledgeBaseCsv::fileNames()) {
        if (const std::optional<QByteArray> bytes = readSheet(QDir(csvDir).filePath(name), outcome))
            files.insert(name, *bytes);
    }
    std::vector<std::pair<QString, QByteArray>> picture;
    addLogo(csvDir, picture, outcome);
    if (!outcome.errors.isEmpty())
        return outcome;

    // Parsing starts only once every sheet and the logo have been read.
    const KnowledgeBaseCsv::Import read = KnowledgeBaseCsv::importFiles(files);
    for (const SheetProblem &problem : read.problems)
        outcome.errors << problem.describe(csvDir);
    if (!outcome.errors.isEmpty())
        return outcome;
    // With `strict`, each finding is an error that stops the import. Otherwise it becomes a
    // warning that names its place in the sheets, and the files are still written.
    for (const SheetProblem &warning : reviewInSheets(read.model)) {
        if (strict)
            outcome.errors << warning.describe(csvDir);
        else
            outcome.warnings << text(Text::kWarning).arg(warning.where(csvDir), warning.text);
    }
    if (!outcome.errors.isEmpty())
        return outcome;

    // The parameter file, the matrix file and the logo, when there is one, are written together as
    // one set.
    std::vector<std::pair<QString, QByteArray>> written = {
        {QString::fromLatin1(kParameterFileName), ParameterFileText(read.model)},
        {QString::fromLatin1(kMatrixFileName), MatrixFileText(read.model.baseMatrices())}};
    written.insert(written.end(), picture.begin(), picture.end());
    writeSet(knowledgeBaseDir, written, outcome);
    return outcome;
}

#include "io/replacefilestogether.h"

#include "io/durablefile.h"
#include "io/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// What stood at a target before: nothing, or these bytes.
using Previous = std::optional<QByteArray>;

// False when the target exists but cannot be read back whole.
bool keep(const QString &path, Previous &previous)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile() || info.size() > kLargestKeptFile)
        return false;
    previous = ReadFileHead(path, kLargestKeptFile + 1);
    return previous && previous->size() <= kLargestKeptFile;
}

// Whether the target holds what it held before the set was written.
bool holds(const QString &path, const Previous &previous)
{
    if (!previous)
        return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    return ReadFileHead(path, kLargestKeptFile + 1) == previous;
}

// Gives the target its old content back unless it still holds it. Judged by
// what the target holds afterwards: a write can fail after its rename (the
// folder could not be synced) with the new content already in place.
bool putBack(const QString &path, const Previous &previous)
{
    if (holds(path, previous))
        return true;
    if (previous)
        WriteFileDurably(path, *previous);
    else
        QFile::remove(path);
    return holds(path, previous);
}

}  // namespace

FileSetOutcome ReplaceFilesTogether(const std::vector<FileReplacement> &files)
{
    std::vector<Previous> previous(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!keep(files[i].path, previous[i]))
            return {FileSetOutcome::Result::NotKept, files[i].path, {}};
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (WriteFileDurably(files[i].path, files[i].bytes))
            continue;
        FileSetOutcome outcome{FileSetOutcome::Result::WriteFailed, files[i].path, {}};
        for (size_t j = i + 1; j-- > 0;) {
            if (!putBack(files[j].path, previous[j]))
                outcome.stillNew.prepend(files[j].path);
        }
        if (!outcome.stillNew.isEmpty())
            outcome.result = FileSetOutcome::Result::RestoreFailed;
        return outcome;
    }
    return {};
}

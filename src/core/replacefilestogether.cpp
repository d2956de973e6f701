/*
 * Replaces several files as a set: it first reads back what each target holds, then writes them in
 * order, and when one write fails it restores the earlier ones, newest first. The outcome names
 * the file that could not be kept or written, and lists any earlier file that still holds new
 * bytes.
 */
#include "replacefilestogether.h"

#include "durablefile.h"
#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// What stood at a target before: nothing, or these bytes.
using Previous = std::optional<QByteArray>;

// False when the target exists but cannot be read back whole.
bool keep(const QString &path, Previous &previous)
{
    const QFileInfo info(path);
    // A dangling symlink reports exists() as false but still stands in place, so it goes on to the
    // isFile test and is refused.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile() || info.size() > kLargestKeptFile)
        return false;
    // One byte more than the size is asked for, so a file that grew past the limit since it was
    // looked at reads back too long and is refused.
    previous = ReadFileHead(path, std::min(info.size() + 1, kLargestKeptFile + 1));
    return previous && previous->size() <= kLargestKeptFile;
}

bool putBack(const QString &path, const Previous &previous)
{
    if (previous)
        return WriteFileDurably(path, *previous);
    return QFile::remove(path) || !QFileInfo::exists(path);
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
        for (size_t j = i; j-- > 0;) {
            if (!putBack(files[j].path, previous[j]))
                outcome.stillNew.prepend(files[j].path);
        }
        if (!outcome.stillNew.isEmpty())
            outcome.result = FileSetOutcome::Result::RestoreFailed;
        return outcome;
    }
    return {};
}

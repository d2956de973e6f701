#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// A file to write whole, replacing whatever stands at its path.
struct FileReplacement {
    QString path;
    QByteArray bytes;
};

struct FileSetOutcome {
    enum class Result {
        Replaced,       // every file holds its new bytes
        NotKept,        // `path` exists but cannot be kept for a way back: nothing was written
        WriteFailed,    // writing `path` failed; every file is as it was before
        RestoreFailed,  // writing `path` failed and `stillNew` could not be put back
    };
    Result result = Result::Replaced;
    QString path;
    QStringList stillNew;
};

// Largest existing file that is kept in memory to be put back.
inline constexpr qint64 kLargestKeptFile = 64 * 1024 * 1024;

// Writes the files one by one, each through the atomic whole-file writer, so
// that the set is replaced as one: before anything is written, the current
// content of every existing target is kept; when a file fails, every file
// that no longer holds its old content gets it back (or is removed when it
// did not exist). Only when putting one back fails too is the set left
// mixed, and the outcome names the files that are new.
FileSetOutcome ReplaceFilesTogether(const std::vector<FileReplacement> &files);

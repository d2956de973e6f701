#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes to the file at path so that the write either fails or
// succeeds for good:
// - a new file, or an existing regular file, is replaced only by a complete
//   copy that has reached the disk: the bytes go to a temporary file in the
//   same folder, which is synced and renamed over the target, and then the
//   folder is synced so that the new name lasts too. A failure before the
//   rename leaves the old file as it was; only a folder that cannot be
//   synced after it fails the write with the new content in place, as its
//   name might not survive a power loss;
// - a symbolic link is followed, and what it points to is written;
// - an existing pipe, device or socket is written to directly, as a shell
//   redirection would (a pipe that nobody reads is refused, not waited on);
// - a folder, a read-only file and a chain of links without end are refused.
// A temporary file left behind by a write that was killed is removed by the
// next write to the same target. False on any failure.
//
// Why not QSaveFile, which also writes a temporary file and renames it: it
// ignores a failed sync of the file and never syncs the folder, so a save it
// reports may not survive a power loss; it puts a file in the place of a pipe
// or a device (or fails) instead of writing to it; it leaves the temporary
// file of a killed write for good; a file size limit kills the program while
// it writes; and on Windows a file that another program holds open is found
// only at the rename, after everything was written, where this writer checks
// the sharing before the first byte.
bool WriteFileDurably(const QString &path, const QByteArray &bytes);

// Removes the temporary files that durable writes to the file at path left
// behind when they were killed, without writing it; those of a write still
// under way stay. For a target that its writer will not write again.
void RemoveAbandonedTemporaries(const QString &path);

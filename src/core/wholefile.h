#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes the bytes to a new file that replaces the one at path only once it
// is complete and flushed: on any failure the old file, if there was one, is
// left exactly as it was and no partial file remains. False on failure.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// Reads a file from its start, at most maxBytes bytes, so that a huge file
// costs no more than that. Nothing when the path cannot be opened for
// reading (a folder, a pipe or device, a missing or unreadable file) or a
// read fails.
std::optional<QByteArray> ReadFileHead(const QString &path, qint64 maxBytes);

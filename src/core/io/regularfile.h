#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Opens the file's path for reading when, and only when, it names a regular
// file (a symbolic link to one will do). A pipe, a device, a socket or a
// folder is refused without waiting on it, and so is a path that turns into
// one between the look and the open. False when refused or not readable.
bool OpenRegularFile(QFile &file);

// Reads a regular file from its start, at most maxBytes bytes, so that a huge
// file costs no more than that. Nothing when the path is refused as above,
// cannot be read, or a read fails.
std::optional<QByteArray> ReadFileHead(const QString &path, qint64 maxBytes);

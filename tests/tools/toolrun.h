#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// How a command-line tool ended, run as a script runs it.
struct ToolRun {
    // False when it was killed (by a signal) or did not end in time.
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to its end; setUp prepares the process before it starts (its
// working directory, a file-size limit).
ToolRun runTool(const QString &tool, const QStringList &arguments, const std::function<void(QProcess &)> &setUp = {});

// The tool runs in this directory.
std::function<void(QProcess &)> inDirectory(const QString &directory);

#ifdef Q_OS_UNIX
// The tool's writes are limited to this many bytes a file, as `ulimit -f`
// limits them.
void limitFileSize(QProcess &process, qint64 bytes);
#endif

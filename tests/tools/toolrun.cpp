/*
 * Runs a tool as a child process, applying an optional set-up callback before it starts, waits up
 * to two minutes, and collects its exit code and both output streams into a ToolRun.
 */
#include "toolrun.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {
constexpr int kToolTimeoutMs = 120000;
}

ToolRun runTool(const QString &tool, const QStringList &arguments, const std::function<void(QProcess &)> &setUp)
{
    QProcess process;
    process.setProgram(tool);
    process.setArguments(arguments);
    if (setUp)
        setUp(process);
    process.start();
    ToolRun run;
    // A timeout or abnormal exit leaves finished false, but the other fields are still read.
    run.finished = process.waitForFinished(kToolTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

std::function<void(QProcess &)> inDirectory(const QString &directory)
{
    return [directory](QProcess &process) { process.setWorkingDirectory(directory); };
}

#ifdef Q_OS_UNIX
void limitFileSize(QProcess &process, qint64 bytes)
{
    process.setChildProcessModifier([bytes] {
        // Soft and hard limits both equal bytes, so the child cannot raise its own limit.
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}
#endif

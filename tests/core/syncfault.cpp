/*
 * Intercepts fdatasync and fsync for tests. setSyncFault stores a fault and two descriptors in
 * file-level globals, and each wrapped call reads them to fail with EIO, kill the process, or
 * block on a byte handshake before it calls the real function.
 */
#include "syncfault.h"

#include <cerrno>
#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {
SyncFault g_fault = SyncFault::None;
int g_readyFd = -1;
int g_waitFd = -1;

bool isFolder(int fd)
{
    struct stat status = {};
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}
}  // namespace

void setSyncFault(SyncFault fault, int readyFd, int waitFd)
{
    g_fault = fault;
    g_readyFd = readyFd;
    g_waitFd = waitFd;
}

extern "C" {
int __real_fdatasync(int fd);
int __real_fsync(int fd);

int __wrap_fdatasync(int fd)
{
    switch (g_fault) {
    case SyncFault::DataFails:
        errno = EIO;
        return -1;
    case SyncFault::KillAtData:
        ::raise(SIGKILL);
        break;
    case SyncFault::WaitAtData: {
        char byte = 1;
        if (::write(g_readyFd, &byte, 1) != 1)
            return -1;
        // Only a read cut short by a signal is retried. A byte, end of file or any other error
        // ends the wait, and the real data sync then runs.
        while (::read(g_waitFd, &byte, 1) < 0 && errno == EINTR) {
        }
        break;
    }
    case SyncFault::None:
    case SyncFault::FolderFails:
        break;
    }
    return __real_fdatasync(fd);
}

int __wrap_fsync(int fd)
{
    if (g_fault == SyncFault::FolderFails && isFolder(fd)) {
        errno = EIO;
        return -1;
    }
    if (g_fault == SyncFault::DataFails && !isFolder(fd)) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}
}

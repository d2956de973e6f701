#pragma once

// What the data syncs of the code under test do next. A test binary that
// links this is linked with --wrap=fdatasync and --wrap=fsync, so the calls
// made by the core library come here first; the system's own libraries are
// not affected.
enum class SyncFault {
    None,         // sync as usual
    DataFails,    // a file's data sync fails with EIO
    FolderFails,  // a folder's sync fails with EIO
    KillAtData,   // the process is killed at a file's data sync
    WaitAtData,   // a file's data sync writes a byte to readyFd, then waits
                  // until a byte can be read from waitFd
};

void setSyncFault(SyncFault fault, int readyFd = -1, int waitFd = -1);

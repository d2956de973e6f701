#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

// Why a test cannot make a file unreadable or a folder unwritable through its
// permission bits, or nullptr when it can: root reads and writes whatever they
// say, and on Windows Qt's permissions only set the read-only attribute, which
// reading a file and writing into a folder ignore.
inline const char *permissionBitsIgnored()
{
#ifdef _WIN32
    return "on Windows the permission bits are only the read-only attribute, which reading and folders ignore";
#else
    return ::geteuid() == 0 ? "root reads and writes whatever the permission bits say" : nullptr;
#endif
}

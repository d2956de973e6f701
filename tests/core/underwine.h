#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

// Whether this Windows test program runs under Wine rather than on Windows:
// some of what Windows does, Wine does differently, and the tests say so
// when they skip it.
inline bool RunningUnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

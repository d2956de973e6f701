#include "toolplatform.h"

#include <QFile>

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace ToolPlatform {

QStringList arguments(int argc, char **argv)
{
    // argv holds the command line in the ANSI code page, where a letter the
    // code page lacks has already become "?".
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    if (wide && count == argc) {
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
    } else {
        for (int i = 0; i < argc; ++i)
            arguments << QFile::decodeName(argv[i]);
    }
    LocalFree(wide);
    return arguments;
}

void prepareStandardStreams()
{
    // Reports, JSON and CSV keep their own line ends, and messages their LF,
    // byte for byte as on other systems; a console shows a LF as a new line.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void prepareStreamsOfAWindowedProgram()
{
    const auto missing = [](DWORD stream) {
        const HANDLE handle = GetStdHandle(stream);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool noOut = missing(STD_OUTPUT_HANDLE);
    const bool noErr = missing(STD_ERROR_HANDLE);
    // Redirected streams (a pipe, a file) stay where they go.
    if ((noOut || noErr) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (noOut)
            std::freopen("CONOUT$", "w", stdout);
        if (noErr)
            std::freopen("CONOUT$", "w", stderr);
    }
    prepareStandardStreams();
}

QStringList drawingPlatformArguments()
{
    return {};
}

}  // namespace ToolPlatform

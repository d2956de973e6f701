// Notepad's stand-in for the viewer tests on Windows, copied as notepad.exe
// into a folder put first on the program path. It does what the tests' shell
// script does elsewhere: writes the number of its arguments to "count" and the
// first to "argument" (UTF-8) beside itself, takes a moment, leaves "done",
// and ends as the file "ending" beside it says ("exit N", or "kill -SEGV $$"
// for a crash).

#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

std::wstring besideMe(const wchar_t *name)
{
    wchar_t self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, self, sizeof self / sizeof self[0]);
    std::wstring folder(self, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

void writeBeside(const wchar_t *name, const std::string &bytes)
{
    if (FILE *file = _wfopen(besideMe(name).c_str(), L"wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    writeBeside(L"count", std::to_string(count - 1));
    writeBeside(L"argument", count > 1 ? utf8(arguments[1]) : std::string());
    Sleep(300);
    writeBeside(L"done", std::string());

    std::string ending;
    if (FILE *file = _wfopen(besideMe(L"ending").c_str(), L"rb")) {
        char buffer[64] = {};
        ending.assign(buffer, std::fread(buffer, 1, sizeof buffer - 1, file));
        std::fclose(file);
    }
    if (ending.rfind("kill", 0) == 0)
        ExitProcess(EXCEPTION_ACCESS_VIOLATION);  // what a crash ends with
    if (ending.rfind("exit ", 0) == 0)
        return std::atoi(ending.c_str() + 5);
    return 0;
}

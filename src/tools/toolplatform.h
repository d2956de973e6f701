#pragma once

#include <QStringList>

// What a tool's start needs from the system it runs on; one source file per
// system (toolplatform_posix.cpp, toolplatform_windows.cpp).
namespace ToolPlatform {

// main's arguments, the program's name first, as the system gave them: on
// Windows from the wide-character command line, so that a path with letters
// outside the user's code page arrives whole.
QStringList arguments(int argc, char **argv);

// Standard output and standard error take the bytes as they are written (no
// CR added before a LF on Windows), and a file size limit makes a write fail, with the tool's
// message, instead of killing the tool without a word.
void prepareStandardStreams();

}  // namespace ToolPlatform

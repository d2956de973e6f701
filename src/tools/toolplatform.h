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

// The same for a program with windows that prints its help or an error and
// ends before its first window. On Windows such a program has no console of
// its own: started from one, without redirection, it writes to that one.
void prepareStreamsOfAWindowedProgram();

// The arguments that make a tool's QGuiApplication draw without a display:
// Qt's offscreen platform where the system has one, which finds the fonts; on
// Windows the native platform, which needs no display.
QStringList drawingPlatformArguments();

}  // namespace ToolPlatform

#pragma once

#include <QString>

#include <cstdio>

// The start and the end of every command-line tool's main, and what it
// prints for a person between them.
namespace ToolStreams {

// First thing in main: standard output takes the bytes as written, and a
// file size limit makes a write fail, with the tool's message, instead of
// killing the tool without a word.
void begin();

// Last thing in main: flushes standard output. When any of it was lost (a
// full disk, a closed pipe, a size limit), says so on standard error and
// gives 1; otherwise gives the status.
int end(const char *tool, int status);

// Text for a person, in the encoding of the system's locale, as the console
// shows it; printLine ends it with a line feed.
void print(FILE *stream, const QString &text);
void printLine(FILE *stream, const QString &text);

}  // namespace ToolStreams

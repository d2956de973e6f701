#pragma once

#include <QString>

class Desktop;

// The user guide (HTML), installed with the program and opened in the
// system's default browser by Help > Quendrel Help.
namespace UserGuide {

inline constexpr char kFileName[] = "user-guide.html";

// Where a program in this folder finds the guide installed with it:
// <prefix>/share/doc/quendrel beside <prefix>/bin; on Windows the program's
// own folder.
QString installedPath(const QString &programFolder);

// Starts the default browser on the guide without waiting for it: xdg-open
// on Linux and other Unix desktops, the shell's association elsewhere. False
// when no browser could be started.
bool openInBrowser(const QString &path);

// Opens the guide, or says through the desktop why it cannot.
void show(const QString &path, Desktop &desktop);

}  // namespace UserGuide

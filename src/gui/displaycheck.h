#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// Whether the desktop program can reach a display, decided before the
// application object is made: without one, Qt would abort with advice that
// does not help (reinstalling). Only X11 and Wayland need one found this
// way; the offscreen and other platforms, Windows and macOS always start.
namespace DisplayCheck {

// The one line the program prints, on standard error, when it has no display.
inline constexpr char kNoDisplay[] =
    "quendrel: no display could be opened; set DISPLAY to the X display to use (for example DISPLAY=:0), "
    "or start it with -platform offscreen for scripted use\n";

// Whether the window system would be one this program finds no display
// of: the platform asked for with -platform (in Qt's arguments) or
// QT_QPA_PLATFORM, else the system's default, X11 or Wayland; a display is
// named by DISPLAY (or Qt's -display) or WAYLAND_DISPLAY.
bool lacksDisplay(const QStringList &qtArguments, const QProcessEnvironment &environment);

// Whether this system's Qt opens its windows through such a display server.
bool needsDisplayServer();

}  // namespace DisplayCheck

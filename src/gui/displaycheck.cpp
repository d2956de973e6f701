/*
 * Decides, from Qt's arguments and the environment alone, whether the platforms asked for would
 * find no display. lacksDisplay gathers the requested platform names, whether an X display is
 * named and whether a Wayland socket is found. It then walks the platforms in order: any with its
 * display present, or any that needs none, means the program can start. With no platform asked
 * for, either display suffices.
 */
#include "displaycheck.h"

#include <QDir>
#include <QFileInfo>

namespace DisplayCheck {

namespace {

// The platform plugins asked for: -platform's value, else QT_QPA_PLATFORM's;
// each may carry its own options after a colon, and several may stand in
// a list that Qt tries in turn.
QStringList requestedPlatforms(const QStringList &qtArguments, const QProcessEnvironment &environment)
{
    // The environment is the default; a -platform argument overrides it, and the last one given
    // wins.
    QString requested = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    // Index 0 is skipped, as Qt's argument list starts with the program.
    for (qsizetype i = 1; i < qtArguments.size(); ++i) {
        const QString &argument = qtArguments[i];
        for (const QString &name : {QStringLiteral("-platform"), QStringLiteral("--platform")}) {
            if (argument == name && i + 1 < qtArguments.size())
                requested = qtArguments[i + 1];
            else if (argument.startsWith(name + QLatin1Char('=')))
                requested = argument.mid(name.size() + 1);
        }
    }
    QStringList platforms;
    // For example "wayland:foo;xcb" yields wayland and xcb; empty entries between semicolons are
    // dropped.
    for (const QString &entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platforms << entry.section(QLatin1Char(':'), 0, 0).trimmed();
    return platforms;
}

bool hasXDisplay(const QStringList &qtArguments, const QProcessEnvironment &environment)
{
    // A -display option counts even when its value is not checked.
    for (const QString &argument : qtArguments) {
        if (argument == QLatin1String("-display") || argument == QLatin1String("--display") ||
            argument.startsWith(QLatin1String("-display=")) || argument.startsWith(QLatin1String("--display=")))
            return true;
    }
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty();
}

bool hasWaylandDisplay(const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return true;
    // The client library's default socket.
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("wayland-0")));
}

}  // namespace

bool lacksDisplay(const QStringList &qtArguments, const QProcessEnvironment &environment)
{
    const bool x = hasXDisplay(qtArguments, environment);
    const bool wayland = hasWaylandDisplay(environment);
    const QStringList platforms = requestedPlatforms(qtArguments, environment);
    // No platform asked for: the system default is X11 or Wayland, so either display is enough.
    if (platforms.isEmpty())
        return !x && !wayland;
    for (const QString &platform : platforms) {
        if (platform == QLatin1String("xcb")) {
            if (x)
                return false;
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            if (wayland)
                return false;
        } else {
            // offscreen, minimal, vnc, eglfs, linuxfb...: no display server
            // of ours to look for.
            return false;
        }
    }
    // Every platform asked for was X11 or Wayland, and none found its display.
    return true;
}

bool needsDisplayServer()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    return true;
#else
    return false;
#endif
}

}  // namespace DisplayCheck

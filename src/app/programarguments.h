#pragma once

#include "toolcommandline.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the desktop program is asked to do: quendrel [--knowledge-base DIR]
// [--no-recovery] [PROJECT], read before any window or display is needed, so
// that --help, --version and a usage error end the program without either.
struct ProgramArguments {
    // The folder of paras.txt, matrices.txt and logo.bmp.
    QString knowledgeBase = QStringLiteral(".");
    // Whether --knowledge-base named it; without, the program chooses.
    bool knowledgeBaseGiven = false;
    // The project to open after start-up, as an absolute path.
    std::optional<QString> project;
    // False with --no-recovery: the start-up does not look for screenings
    // left unsaved by runs that ended unexpectedly.
    bool offerRecovery = true;
    // The options that every Qt program takes (-platform, -style, -session,
    // ...), as given, for the application object; the program's name first.
    QStringList qtArguments;

    // Fills the fields from the arguments (the program's name first); returns
    // how the program ends instead when they ask for the help or the version
    // or are wrong.
    std::optional<ToolCommandLine::Exit> parse(const QStringList &arguments);
};

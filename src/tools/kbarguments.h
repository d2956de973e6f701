#pragma once

#include "toolcommandline.h"

#include <QString>

#include <optional>

// What quendrel-kb is asked to do: quendrel-kb export [--force] DIR CSVDIR,
// or quendrel-kb import [--strict] CSVDIR DIR.
struct KbArguments {
    enum class Command { Export, Import };

    Command command = Command::Export;
    bool strict = false;
    bool force = false;
    QString from;
    QString to;

    // Fills the fields from the arguments (the program's name first); returns
    // how the tool ends instead when they ask for the help or the version or
    // are wrong.
    std::optional<ToolCommandLine::Exit> parse(const QStringList &arguments);
};

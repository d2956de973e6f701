#pragma once

#include "toolcommandline.h"

#include <QString>

#include <optional>

// What quendrel-check is asked to do: quendrel-check [--json] [DIR].
struct CheckArguments {
    bool json = false;
    QString directory = QStringLiteral(".");

    // Fills the fields from the arguments (the program's name first); returns
    // how the tool ends instead when they ask for the help or the version or
    // are wrong.
    std::optional<ToolCommandLine::Exit> parse(const QStringList &arguments);
};

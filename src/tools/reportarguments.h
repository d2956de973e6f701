#pragma once

#include "reports/reportpagesize.h"
#include "toolcommandline.h"

#include <QString>

#include <optional>

// What quendrel-report is asked to do:
// quendrel-report [--level 1|2] [--project FILE] [--output FILE] [DIR], or
// quendrel-report --explain [--json] [--project FILE] [--output FILE] [DIR], or
// quendrel-report --format html|pdf [--page-size A4|Letter] [--project FILE]
//                 [--output FILE] [DIR].
struct ReportArguments {
    // The text report (or explanation), or the report document as HTML or PDF.
    enum class Format { Text, Html, Pdf };

    Format format = Format::Text;
    // The paper of a PDF; none: the locale's.
    std::optional<ReportPageSize> pageSize;
    bool detailed = false;
    bool explain = false;
    bool json = false;
    std::optional<QString> project;
    std::optional<QString> output;
    QString directory = QStringLiteral(".");

    // Fills the fields from the arguments (the program's name first); returns
    // how the tool ends instead when they ask for the help or the version or
    // are wrong.
    std::optional<ToolCommandLine::Exit> parse(const QStringList &arguments);
};

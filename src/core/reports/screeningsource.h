#pragma once

#include <QString>

#include <optional>

// Where a screening comes from, as the headers of the explanation and the
// report document name it: the knowledge base's folder and, when one is
// open, the project file.
struct ScreeningSource {
    QString knowledgeBaseFolder;
    std::optional<QString> project;
};

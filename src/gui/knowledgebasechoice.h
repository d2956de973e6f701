#pragma once

#include <QString>

#include <optional>

// The folder the desktop program reads its knowledge base from. A folder
// named with --knowledge-base wins; else the current folder, when it holds
// paras.txt or matrices.txt; else the knowledge base installed with the
// program, when there is one, so that a project opened from a file manager
// or from any folder finds it; else the current folder, whose loaders then
// say what is missing.
struct KnowledgeBaseChoice {
    enum class Source { Given, CurrentFolder, Installed };

    QString folder;  // absolute
    Source source = Source::CurrentFolder;

    static KnowledgeBaseChoice choose(const std::optional<QString> &given, const QString &currentFolder,
                                      const QString &programFolder);

    // Where a program in this folder finds the knowledge base installed with
    // it: <prefix>/share/quendrel beside <prefix>/bin; on Windows the
    // program's own folder.
    static QString installedFolder(const QString &programFolder);
    // Whether a folder holds a knowledge base's file.
    static bool holdsKnowledgeBase(const QString &folder);
};

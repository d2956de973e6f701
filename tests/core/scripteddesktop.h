#pragma once

#include "desktop.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

// A Desktop for tests: records what the program shows and asks, and answers
// from queues that a test fills beforehand. An empty queue answers No, or
// cancels a file dialog.
class ScriptedDesktop : public Desktop
{
public:
    void ShowNotice(const QString &text) override;
    void ShowWarning(const QString &text) override;
    bool AskYesNo(const QString &question) override;
    std::optional<QString> ChooseFileToOpen(const FileDialogSpec &spec) override;
    std::optional<QString> ChooseFileToSave(const FileDialogSpec &spec) override;
    bool OpenInTextViewer(const QString &path) override;
    void EndProgram(int status) override;

    // Everything shown or asked, in order, each prefixed with its kind:
    // "notice: ", "warning: ", "question: ", "open: ", "save: ", "viewer: ",
    // "end: ".
    QStringList log;
    QStringList notices;
    QStringList warnings;
    QStringList questions;
    QStringList viewerPaths;
    std::optional<int> endStatus;
    std::optional<FileDialogSpec> lastDialog;

    std::deque<bool> answers;                        // for AskYesNo
    std::deque<std::optional<QString>> fileChoices;  // for both file dialogs
    bool viewerStarts = true;
};

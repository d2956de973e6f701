#pragma once

#include "desktop.h"

#include <QStringList>

// The Desktop of the command-line tools: there is nobody to ask. Messages
// are collected (and, when an output stream is given, printed as they come);
// questions are answered No and file dialogs are cancelled.
class ConsoleDesktop : public Desktop
{
public:
    explicit ConsoleDesktop(FILE *echo = nullptr) : m_echo(echo) {}

    void ShowNotice(const QString &text) override;
    void ShowWarning(const QString &text) override;
    bool AskYesNo(const QString &question) override;
    std::optional<QString> ChooseFileToOpen(const FileDialogSpec &spec) override;
    std::optional<QString> ChooseFileToSave(const FileDialogSpec &spec) override;
    bool OpenInTextViewer(const QString &path) override;
    void EndProgram(int status) override;

    const QStringList &messages() const { return m_messages; }

private:
    void show(const QString &text);

    FILE *m_echo;
    QStringList m_messages;
};

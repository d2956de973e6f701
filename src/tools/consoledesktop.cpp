/*
 * Implements the console Desktop by passing notices, warnings and questions through show. It
 * records each one and echoes it only when a stream was given, while the dialogs and the viewer
 * always report a cancel or a failure.
 */
#include "consoledesktop.h"

#include "toolstreams.h"

void ConsoleDesktop::show(const QString &text)
{
    m_messages << text;
    if (m_echo)
        ToolStreams::printLine(m_echo, text);
}

void ConsoleDesktop::ShowNotice(const QString &text)
{
    show(text);
}
void ConsoleDesktop::ShowWarning(const QString &text)
{
    show(text);
}

bool ConsoleDesktop::AskYesNo(const QString &question)
{
    // The question is recorded like any message, so the tool's output shows what was asked, and it
    // is then answered No.
    show(question);
    return false;
}

std::optional<QString> ConsoleDesktop::ChooseFileToOpen(const FileDialogSpec &)
{
    return std::nullopt;
}
std::optional<QString> ConsoleDesktop::ChooseFileToSave(const FileDialogSpec &)
{
    return std::nullopt;
}
bool ConsoleDesktop::OpenInTextViewer(const QString &)
{
    return false;
}
void ConsoleDesktop::EndProgram(int)
{
}

#include "consoledesktop.h"

#include <cstdio>

void ConsoleDesktop::show(const QString &text)
{
    m_messages << text;
    if (m_echo) {
        std::fputs(text.toLocal8Bit().constData(), m_echo);
        std::fputc('\n', m_echo);
    }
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

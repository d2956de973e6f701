/*
 * Records each Desktop call in a field for its kind and, with a kind prefix, in the shared log.
 * The asking calls then take the front of a queue the test filled, answering No or cancelling once
 * it is empty.
 */
#include "scripteddesktop.h"

void ScriptedDesktop::ShowNotice(const QString &text)
{
    notices << text;
    log << QStringLiteral("notice: ") + text;
}

void ScriptedDesktop::ShowWarning(const QString &text)
{
    warnings << text;
    log << QStringLiteral("warning: ") + text;
}

bool ScriptedDesktop::AskYesNo(const QString &question)
{
    questions << question;
    log << QStringLiteral("question: ") + question;
    // An empty queue answers No.
    if (answers.empty())
        return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

std::optional<QString> ScriptedDesktop::ChooseFileToOpen(const FileDialogSpec &spec)
{
    lastDialog = spec;
    log << QStringLiteral("open: ") + spec.filter;
    // Both dialogs take from one fileChoices queue in call order; a queued nullopt cancels just as
    // an empty queue does.
    if (fileChoices.empty())
        return std::nullopt;
    auto choice = fileChoices.front();
    fileChoices.pop_front();
    return choice;
}

std::optional<QString> ScriptedDesktop::ChooseFileToSave(const FileDialogSpec &spec)
{
    lastDialog = spec;
    log << QStringLiteral("save: ") + spec.filter;
    if (fileChoices.empty())
        return std::nullopt;
    auto choice = fileChoices.front();
    fileChoices.pop_front();
    return choice;
}

bool ScriptedDesktop::OpenInTextViewer(const QString &path)
{
    viewerPaths << path;
    log << QStringLiteral("viewer: ") + path;
    // Returns the fixed viewerStarts flag whatever the path; the path is recorded either way.
    return viewerStarts;
}

void ScriptedDesktop::EndProgram(int status)
{
    // A later call overwrites the status kept from an earlier one.
    endStatus = status;
    log << QStringLiteral("end: ") + QString::number(status);
}

#pragma once

#include "desktop.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class DesktopHook;
class QDialog;

// The desktop program's Desktop: message boxes titled with the application
// title, the system's file dialogs, and the system's text viewer.
class QtDesktop : public Desktop
{
public:
    // Dialogs are owned by this window once it is on screen; before that
    // (the start-up messages) they stand alone.
    void setMainWindow(QWidget *window) { m_mainWindow = window; }

    // What the program adds after a notice in the core's words, for as long
    // as it is set: what only the program knows, such as the folder it
    // searched or the file named on its command line.
    void setNoticeAddition(const QString &notice, const QString &addition) { m_noticeAdditions[notice] = addition; }
    void clearNoticeAdditions() { m_noticeAdditions.clear(); }

    void ShowNotice(const QString &text) override;
    void ShowWarning(const QString &text) override;
    bool AskYesNo(const QString &question) override;
    std::optional<QString> ChooseFileToOpen(const FileDialogSpec &offer) override;
    std::optional<QString> ChooseFileToSave(const FileDialogSpec &offer) override;
    bool OpenInTextViewer(const QString &path) override;
    void EndProgram(int status) override;

    // A question that only Restore or Discard answers; true for Restore.
    bool AskRestoreOrDiscard(const QString &question);
    // Runs first when EndProgram ends the program: what must not outlast a
    // normal end is done away with there, before the message loop returns.
    void setBeforeEnd(std::function<void()> beforeEnd) { m_beforeEnd = std::move(beforeEnd); }

    // Runs a modal dialog of the program, or hands it to the hook.
    static int execModal(QDialog &dialog);
    static void setHook(DesktopHook *hook);

    // The name of the system's text viewer, looked up on the program path.
    static QString textViewerName();

    // Opens the file in the desktop's program for its type, without waiting;
    // false when no program could be started.
    bool OpenWithDefaultProgram(const QString &path);

    // What a dialog of the program belongs to: the main window once it is on
    // screen.
    QWidget *owner() const;

private:
    std::optional<QString> chooseFile(const FileDialogSpec &offer, bool save);

    QPointer<QWidget> m_mainWindow;
    QString m_lastDirectory;
    std::function<void()> m_beforeEnd;
    QHash<QString, QString> m_noticeAdditions;
};

#pragma once

#include "desktop.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>

class DesktopHook;
class QDialog;
class QWidget;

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

    // Runs a modal dialog of the program, or hands it to the hook.
    static int execModal(QDialog &dialog);
    static void setHook(DesktopHook *hook);

    // The name of the system's text viewer, looked up on the program path.
    static QString textViewerName();

private:
    QWidget *owner() const;
    int showMessage(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton);
    std::optional<QString> chooseFile(const FileDialogSpec &offer, bool save);

    QPointer<QWidget> m_mainWindow;
    QString m_lastDirectory;
    QHash<QString, QString> m_noticeAdditions;
};

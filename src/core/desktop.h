#pragma once

#include <QString>

#include <optional>

// What a file dialog offers: "Path Files (*.dtt)" with the extension "dtt",
// for example.
struct FileDialogSpec {
    QString filter;            // as shown, e.g. "Path Files (*.dtt)"
    QString defaultExtension;  // without the dot, added to a name typed without one
    QString initialName;       // e.g. "*.dtt"
};

// Everything the screening logic needs from a person or from the desktop.
// The desktop program implements it with dialogs and message boxes, the
// command-line tools print, and the tests answer from a script.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // A notice: the application title as caption, one OK button, no icon.
    virtual void ShowNotice(const QString &text) = 0;
    // A start-up warning: OK button and an exclamation mark.
    virtual void ShowWarning(const QString &text) = 0;
    // A question with Yes and No and a question mark; true for Yes.
    virtual bool AskYesNo(const QString &question) = 0;

    // The chosen file's full path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> ChooseFileToOpen(const FileDialogSpec &spec) = 0;
    // As above; choosing an existing file asks to confirm replacing it.
    virtual std::optional<QString> ChooseFileToSave(const FileDialogSpec &spec) = 0;

    // Opens the file in the system's text viewer and waits until the viewer
    // has ended. False when the viewer could not be started, failed or
    // crashed.
    virtual bool OpenInTextViewer(const QString &path) = 0;

    // Ends the program with this status once the command that asks it has
    // returned.
    virtual void EndProgram(int status) = 0;
};

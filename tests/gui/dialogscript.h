#pragma once

#include "desktophook.h"
#include "qstringprinter.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

// Answers the program's dialogs in a test, as a person would, and records
// what was shown: installed with QtDesktop::setHook for the test's lifetime.
class DialogScript : public DesktopHook
{
public:
    DialogScript();
    ~DialogScript() override;

    // One dialog as the program set it up.
    struct Shown {
        QString kind;  // "notice", "warning", "question", "open", "save", or the dialog's object name
        QString title;
        QString text;  // message text, or the file dialog's name filter
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
        QString defaultSuffix;
        QString nameField;  // what the file name field holds when the dialog opens
        QString directory;  // the folder the file dialog opens in
        bool confirmOverwrite = false;
        bool mainWindowVisible = false;
        QWidget *parent = nullptr;
    };

    using Answer = std::function<int(QDialog &)>;

    int execDialog(QDialog &dialog) override;
    void endProgram(int status) override;

    // Queue answers, used in order; a dialog beyond them is answered OK, No,
    // cancel, or Continue for the program's own dialogs.
    void yes();
    void no();
    // Types this name into the file dialog's name field and confirms it, as
    // the dialog itself would take it (default extension added, relative to
    // the dialog's directory).
    void typeFileName(const QString &name);
    void cancel();
    void answer(Answer answer) { m_answers.push_back(std::move(answer)); }
    // Runs the dialog itself, on screen in its own modal loop as the program
    // would, and lets `act` use it as a person does (keys, clicks, the close
    // button) once it is up. A dialog still open a moment after `act` is a
    // failure, and is then closed.
    void onScreen(std::function<void(QDialog &)> act);

    // "kind: text" for each dialog, in order.
    QStringList log() const;
    const std::vector<Shown> &shown() const { return m_shown; }
    std::optional<int> endStatus;
    // Sees every dialog before it is answered.
    std::function<void(QDialog &)> inspect;
    bool answersLeft() const { return !m_answers.empty(); }
    // Forgets what was shown so far.
    void forget() { m_shown.clear(); }

private:
    std::vector<Shown> m_shown;
    std::deque<Answer> m_answers;
};

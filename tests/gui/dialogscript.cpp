/*
 * Stands in for the desktop while a test runs: the constructor installs the script as the
 * QtDesktop hook and the destructor removes it, so dialogs routed through the hook arrive at
 * execDialog. execDialog records what each dialog shows, lets inspect look at it, then hands it to
 * the oldest queued answer or, with none queued, returns a default for its type. yes, no, cancel,
 * typeFileName and onScreen each queue one answer, used first in, first out, and log turns the
 * records into one line per dialog.
 */
#include "dialogscript.h"

#include "mainwindow.h"
#include "qtdesktop.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// True when any top-level MainWindow is visible, so tests can tell whether a dialog came before or
// after the main window.
bool mainWindowVisible()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

QString messageKind(const QMessageBox &box)
{
    switch (box.icon()) {
    case QMessageBox::Question:
        return QStringLiteral("question");
    case QMessageBox::Warning:
        return QStringLiteral("warning");
    case QMessageBox::NoIcon:
        return QStringLiteral("notice");
    // Any icon other than these three, such as Information or Critical, falls to this label.
    default:
        return QStringLiteral("message with another icon");
    }
}

}  // namespace

DialogScript::DialogScript()
{
    QtDesktop::setHook(this);
}

DialogScript::~DialogScript()
{
    QtDesktop::setHook(nullptr);
}

int DialogScript::execDialog(QDialog &dialog)
{
    Shown shown;
    shown.title = dialog.windowTitle();
    shown.mainWindowVisible = mainWindowVisible();
    shown.parent = dialog.parentWidget();
    // Defaults when no answer is queued: a message box with a No button gets No (e.g. Yes|No), any
    // other box Ok, a file dialog Rejected as if cancelled, and any other dialog Accepted.
    int unanswered = QDialog::Accepted;
    if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
        shown.kind = messageKind(*box);
        shown.text = box->text();
        shown.buttons = box->standardButtons();
        shown.defaultButton = box->standardButton(box->defaultButton());
        unanswered = shown.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    } else if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
        shown.kind = files->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save") : QStringLiteral("open");
        shown.text = files->nameFilters().join(QLatin1Char(';'));
        shown.fileMode = files->fileMode();
        shown.defaultSuffix = files->defaultSuffix();
        shown.directory = files->directory().absolutePath();
        // When no child has that object name, nameField stays empty.
        if (const auto *field = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            shown.nameField = field->text();
        shown.confirmOverwrite = !files->testOption(QFileDialog::DontConfirmOverwrite);
        unanswered = QDialog::Rejected;
    } else {
        shown.kind = dialog.objectName();
    }
    m_shown.push_back(shown);
    // inspect runs before the answer, so it sees the dialog as the program set it up.
    if (inspect)
        inspect(dialog);

    if (m_answers.empty())
        return unanswered;
    // Moved out before pop_front, since front() refers to the element that pop_front destroys.
    Answer next = std::move(m_answers.front());
    m_answers.pop_front();
    return next(dialog);
}

void DialogScript::endProgram(int status)
{
    // Records the status instead of ending the process, so the test can go on and check it.
    endStatus = status;
}

void DialogScript::yes()
{
    answer([](QDialog &) { return int(QMessageBox::Yes); });
}

void DialogScript::no()
{
    answer([](QDialog &) { return int(QMessageBox::No); });
}

void DialogScript::cancel()
{
    answer([](QDialog &) { return int(QDialog::Rejected); });
}

void DialogScript::onScreen(std::function<void(QDialog &)> act)
{
    // The zero timer fires inside the dialog's own modal loop once exec has started; act is
    // captured by reference, which holds because the Answer that owns it stays alive in execDialog
    // until exec returns.
    answer([act = std::move(act)](QDialog &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, &act] {
            act(dialog);
            // A click through a mnemonic lands a moment later.
            if (!QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 2000)) {
                ADD_FAILURE() << "the dialog is still open: " << dialog.windowTitle().toStdString();
                dialog.done(-1);
            }
        });
        return dialog.exec();
    });
}

void DialogScript::typeFileName(const QString &name)
{
    answer([name](QDialog &dialog) {
        // The cast assumes a QFileDialog, so queue this answer only where a file dialog comes
        // next.
        auto &files = static_cast<QFileDialog &>(dialog);
        files.selectFile(name);
        // Replacing a file would open the dialog's own question, which no
        // script answers.
        const QString target = files.selectedFiles().value(0);
        // An existing target in save mode fails the test and answers Rejected without calling
        // accept.
        if (files.acceptMode() == QFileDialog::AcceptSave && QFileInfo::exists(target)) {
            ADD_FAILURE() << "the save dialog would ask to replace " << target.toStdString();
            return int(QDialog::Rejected);
        }
        // QFileDialog's own accept, as its Save or Open button would run it.
        dialog.accept();
        // result() reports what accept decided instead of assuming Accepted.
        return files.result();
    });
}

QStringList DialogScript::log() const
{
    QStringList lines;
    for (const Shown &s : m_shown)
        lines << (s.text.isEmpty() ? s.kind : s.kind + QStringLiteral(": ") + s.text);
    return lines;
}

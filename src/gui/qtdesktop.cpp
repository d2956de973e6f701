#include "qtdesktop.h"

#include "desktophook.h"
#include "messages.h"
#include "recovery/recoverymessages.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

DesktopHook *g_hook = nullptr;

// A name with wildcards in the name field is a pattern the user typed or left
// there, not a file: the dialog stays open.
bool isPattern(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Where the first file dialog opens: the current directory, the one that
// holds the knowledge base, when the user can save there. Started from the
// desktop's menu the program runs in the installed knowledge base, which the
// user cannot write to (and a directory removed under the program is no
// place either): the user's documents, or home, then.
QString firstDialogDirectory()
{
    const QString current = QDir::currentPath();
    const QFileInfo currentInfo(current);
    if (currentInfo.isDir() && currentInfo.isWritable())
        return current;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A question that only Yes or No answers. QMessageBox takes No as the answer
// to Escape and to the close button; here both do nothing, so that a reflex
// cannot throw unsaved work away. Return, the mnemonics and the mouse answer
// as in any message box.
class YesNoBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // An answer closes the box without a close event.
        event->ignore();
    }
};

}  // namespace

void QtDesktop::setHook(DesktopHook *hook)
{
    g_hook = hook;
}

int QtDesktop::execModal(QDialog &dialog)
{
    if (g_hook)
        return g_hook->execDialog(dialog);
    return dialog.exec();
}

QWidget *QtDesktop::owner() const
{
    return m_mainWindow && m_mainWindow->isVisible() ? m_mainWindow.data() : nullptr;
}

namespace {

// A message of the program with its one OK button.
void showMessage(QMessageBox::Icon icon, const QString &text, QWidget *owner)
{
    QMessageBox box(icon, QString::fromLatin1(Messages::kApplicationTitle), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    QtDesktop::execModal(box);
}

}  // namespace

void QtDesktop::ShowNotice(const QString &text)
{
    const auto addition = m_noticeAdditions.constFind(text);
    const QString shown = addition == m_noticeAdditions.constEnd() ? text : text + QLatin1Char('\n') + *addition;
    showMessage(QMessageBox::NoIcon, shown, owner());
}

void QtDesktop::ShowWarning(const QString &text)
{
    showMessage(QMessageBox::Warning, text, owner());
}

bool QtDesktop::AskYesNo(const QString &question)
{
    YesNoBox box(QMessageBox::Question, QString::fromLatin1(Messages::kApplicationTitle), question,
                 QMessageBox::Yes | QMessageBox::No, owner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return execModal(box) == QMessageBox::Yes;
}

bool QtDesktop::AskRestoreOrDiscard(const QString &question)
{
    YesNoBox box(QMessageBox::Question, QString::fromLatin1(Messages::kApplicationTitle), question,
                 QMessageBox::Yes | QMessageBox::No, owner());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(RecoveryMessages::text(RecoveryMessages::kRestoreButton));
    box.button(QMessageBox::No)->setText(RecoveryMessages::text(RecoveryMessages::kDiscardButton));
    box.setDefaultButton(QMessageBox::Yes);
    return execModal(box) == QMessageBox::Yes;
}

std::optional<QString> QtDesktop::ChooseFileToOpen(const FileDialogSpec &offer)
{
    return chooseFile(offer, false);
}

std::optional<QString> QtDesktop::ChooseFileToSave(const FileDialogSpec &offer)
{
    return chooseFile(offer, true);
}

std::optional<QString> QtDesktop::chooseFile(const FileDialogSpec &offer, bool save)
{
    // Later dialogs start where the last file was chosen.
    if (m_lastDirectory.isEmpty())
        m_lastDirectory = firstDialogDirectory();
    QFileDialog dialog(owner(), QString(), m_lastDirectory);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(offer.filter);
    dialog.setDefaultSuffix(offer.defaultExtension);
    dialog.selectFile(offer.initialName);

    for (;;) {
        if (execModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            return std::nullopt;
        if (!isPattern(chosen.first())) {
            m_lastDirectory = QFileInfo(chosen.first()).absolutePath();
            return QDir::toNativeSeparators(chosen.first());
        }
        dialog.selectFile(QFileInfo(chosen.first()).fileName());
    }
}

QString QtDesktop::textViewerName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("notepad.exe");
#else
    return QStringLiteral("xdg-open");
#endif
}

bool QtDesktop::OpenInTextViewer(const QString &path)
{
    const QString program = QStandardPaths::findExecutable(textViewerName());
    if (program.isEmpty())
        return false;

    // Started directly, not through a shell, so the path reaches the viewer
    // as one argument whatever characters it holds.
    QProcess viewer;
    viewer.setProgram(program);
    viewer.setArguments({path});
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(QIODevice::ReadWrite);
    if (!viewer.waitForStarted())
        return false;
    viewer.closeWriteChannel();

    // The window takes no input until the viewer has ended; it still repaints.
    QPointer<QWidget> window = m_mainWindow;
    QPointer<QWidget> focus = window ? window->focusWidget() : nullptr;
    if (window)
        window->setEnabled(false);
    if (viewer.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&viewer, &QProcess::finished, &loop, &QEventLoop::quit);
        if (viewer.state() != QProcess::NotRunning)
            loop.exec();
    }
    if (window)
        window->setEnabled(true);
    if (focus)
        focus->setFocus();
    // A viewer that failed (xdg-open without a program for text files exits
    // with 3) or crashed has shown nothing either.
    return viewer.exitStatus() == QProcess::NormalExit && viewer.exitCode() == 0;
}

bool QtDesktop::OpenWithDefaultProgram(const QString &path)
{
#ifdef Q_OS_WIN
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
#else
    // xdg-open, which finds the desktop's program for the type, started on
    // its own: the window does not wait for the document to be closed.
    const QString opener = QStandardPaths::findExecutable(textViewerName());
    return !opener.isEmpty() && QProcess::startDetached(opener, {path});
#endif
}

void QtDesktop::EndProgram(int status)
{
    if (m_beforeEnd)
        m_beforeEnd();
    if (g_hook) {
        g_hook->endProgram(status);
        return;
    }
    // Back through the message loop, as the close box ends the program: the
    // windows and the objects of the run are destroyed in order.
    QCoreApplication::exit(status);
}

/*
 * Observes the desktop program's start-up through the desktop hook, which it installs on
 * construction and removes on destruction. execDialog runs each dialog as usual, but when a
 * screenshot is wanted it presses OK on a message box shown before the welcome dialog. It also
 * attaches paint filters to the first WelcomeDialog and that dialog's parent window. Once both
 * have painted, bothPainted either prints a timestamp and ends the process, or saves the welcome
 * dialog's picture and accepts it. Accepting returns control to execDialog, which then saves the
 * main window and exits the event loop.
 */
#include "startupprobe.h"

#include "monotonicclock.h"
#include "qtdesktop.h"
#include "welcomedialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Long enough for a window manager to have framed and placed the windows.
constexpr int kSettleMs = 1500;

}  // namespace

StartupProbe::StartupProbe(const QString &screenshot, bool wholeScreen)
    : m_screenshot(screenshot), m_wholeScreen(wholeScreen)
{
    QtDesktop::setHook(this);
}

StartupProbe::~StartupProbe()
{
    QtDesktop::setHook(nullptr);
}

int StartupProbe::execDialog(QDialog &dialog)
{
    // The m_welcome check limits this to message boxes that appear before the welcome dialog, and
    // only when a screenshot is wanted.
    if (!m_screenshot.isEmpty() && !m_welcome && qobject_cast<QMessageBox *>(&dialog)) {
        QTimer::singleShot(kSettleMs, &dialog,
                           [&dialog] { static_cast<QMessageBox &>(dialog).button(QMessageBox::Ok)->click(); });
        return dialog.exec();
    }
    // Only the first WelcomeDialog is watched; every other dialog, and any dialog after it, runs
    // untouched.
    if (m_welcome || !qobject_cast<WelcomeDialog *>(&dialog))
        return dialog.exec();

    // The welcome dialog runs over the filled main window, its owner.
    m_welcome = &dialog;
    // This relies on the welcome dialog having a parent, because the main window is dereferenced
    // without a check.
    m_mainWindow = dialog.parentWidget();
    m_mainWindow->installEventFilter(this);
    m_welcome->installEventFilter(this);
    const int result = dialog.exec();
    // The welcome dialog's filter stays installed, but m_done keeps it from scheduling anything
    // again.
    m_mainWindow->removeEventFilter(this);
    // This runs only after bothPainted has accepted the welcome dialog, so the main window is
    // grabbed without the dialog over it.
    if (!m_screenshot.isEmpty() && m_wholeScreen) {
        // Once the welcome dialog is gone from the screen.
        QTimer::singleShot(kSettleMs, qApp, [this] {
            m_mainWindow->screen()->grabWindow(0).save(m_screenshot);
            QCoreApplication::exit(0);
        });
    } else if (!m_screenshot.isEmpty()) {
        m_mainWindow->grab().save(m_screenshot);
        // Once the program's message loop runs.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return result;
}

void StartupProbe::endProgram(int status)
{
    // Unlike the _Exit in bothPainted, std::exit still runs atexit handlers and static
    // destructors.
    std::exit(status);
}

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
    // m_done makes sure bothPainted is scheduled once, even though paint events keep arriving.
    if (event->type() == QEvent::Paint && !m_done) {
        if (watched == m_mainWindow)
            m_mainWindowPainted = true;
        if (watched == m_welcome)
            m_welcomePainted = true;
        if (m_mainWindowPainted && m_welcomePainted) {
            m_done = true;
            // After this paint has reached the screen.
            QTimer::singleShot(0, this, &StartupProbe::bothPainted);
        }
    }
    // The base result is returned, so paint events are never swallowed.
    return QObject::eventFilter(watched, event);
}

void StartupProbe::bothPainted()
{
    if (m_screenshot.isEmpty()) {
        // The output is flushed first because _Exit skips flushing stdio buffers.
        std::printf("first-paint-ns %lld\n", monotonicNanoseconds());
        std::fflush(stdout);
        std::_Exit(0);
    }
    const QFileInfo target(m_screenshot);
    // For example, "shots/x.png" becomes "shots/x-welcome.png", and "a.b.png" becomes
    // "a.b-welcome.png", since completeBaseName keeps every dot but the last.
    const QString welcome =
        target.path() + QLatin1Char('/') + target.completeBaseName() + QStringLiteral("-welcome.") + target.suffix();
    if (!m_wholeScreen) {
        m_welcome->grab().save(welcome);
        // Accepting ends dialog.exec() in execDialog, which then saves the main window.
        m_welcome->accept();
        return;
    }
    // Once a window manager has framed and placed the windows.
    QTimer::singleShot(kSettleMs, this, [this, welcome] {
        m_welcome->screen()->grabWindow(0).save(welcome);
        m_welcome->accept();
    });
}

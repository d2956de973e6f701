/*
 * Watches the first paint of the main window and of the welcome dialog when the environment asks
 * for it. Once both have painted, it prints the monotonic time and exits, or it saves the dialog
 * and accepts it. finish() then saves the main window.
 */
#include "startupprobe.h"

#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const char kProbeVariable[] = "QUENDREL_STARTUP_PROBE";
const char kScreenshotVariable[] = "QUENDREL_SCREENSHOT";

}  // namespace

bool StartupProbe::requested()
{
    return qEnvironmentVariableIsSet(kProbeVariable) || qEnvironmentVariableIsSet(kScreenshotVariable);
}

long long StartupProbe::monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 5 ns give 2000000005.
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

StartupProbe::StartupProbe(QWidget &mainWindow, QDialog &welcome)
    : m_mainWindow(mainWindow),
      m_welcome(welcome),
      m_screenshot(qEnvironmentVariable(kScreenshotVariable)),
      m_timing(qEnvironmentVariableIsSet(kProbeVariable))
{
    m_mainWindow.installEventFilter(this);
    m_welcome.installEventFilter(this);
}

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
    // m_done makes the probe fire once; later paints are passed on untouched.
    if (event->type() == QEvent::Paint && !m_done) {
        if (watched == &m_mainWindow)
            m_mainWindowPainted = true;
        if (watched == &m_welcome)
            m_welcomePainted = true;
        if (m_mainWindowPainted && m_welcomePainted) {
            m_done = true;
            // After this paint has reached the screen.
            QTimer::singleShot(0, this, &StartupProbe::bothPainted);
        }
    }
    return QObject::eventFilter(watched, event);
}

void StartupProbe::bothPainted()
{
    if (m_timing) {
        std::printf("first-paint-ns %lld\n", monotonicNanoseconds());
        std::fflush(stdout);
        // _Exit ends at once, without destructors or Qt's shutdown, and does not flush stdio,
        // hence the flush before it.
        std::_Exit(0);
    }
    const QFileInfo target(m_screenshot);
    // For /tmp/x.png this saves /tmp/x-welcome.png; completeBaseName keeps inner dots, so a.b.png
    // gives a.b-welcome.png.
    m_welcome.grab().save(target.path() + QLatin1Char('/') + target.completeBaseName() +
                          QStringLiteral("-welcome.") + target.suffix());
    m_welcome.accept();
}

void StartupProbe::finish()
{
    if (!m_screenshot.isEmpty())
        m_mainWindow.grab().save(m_screenshot);
}

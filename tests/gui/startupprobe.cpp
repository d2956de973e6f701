#include "startupprobe.h"

#include "introdlg.h"
#include "monotonicclock.h"
#include "qtdesktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

StartupProbe::StartupProbe(const QString &screenshot) : m_screenshot(screenshot)
{
    QtDesktop::setHook(this);
}

StartupProbe::~StartupProbe()
{
    QtDesktop::setHook(nullptr);
}

int StartupProbe::execDialog(QDialog &dialog)
{
    if (m_welcome || !qobject_cast<CIntroDlg *>(&dialog))
        return dialog.exec();

    // The welcome dialog runs over the filled main window, its owner.
    m_welcome = &dialog;
    m_mainWindow = dialog.parentWidget();
    m_mainWindow->installEventFilter(this);
    m_welcome->installEventFilter(this);
    const int result = dialog.exec();
    m_mainWindow->removeEventFilter(this);
    if (!m_screenshot.isEmpty()) {
        m_mainWindow->grab().save(m_screenshot);
        // Once the program's message loop runs.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return result;
}

void StartupProbe::endProgram(int status)
{
    std::exit(status);
}

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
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
    return QObject::eventFilter(watched, event);
}

void StartupProbe::bothPainted()
{
    if (m_screenshot.isEmpty()) {
        std::printf("first-paint-ns %lld\n", monotonicNanoseconds());
        std::fflush(stdout);
        std::_Exit(0);
    }
    const QFileInfo target(m_screenshot);
    m_welcome->grab().save(target.path() + QLatin1Char('/') + target.completeBaseName() + QStringLiteral("-welcome.") +
                           target.suffix());
    m_welcome->accept();
}

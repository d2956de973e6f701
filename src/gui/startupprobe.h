#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QWidget;

// For the screenshot script and the start-up benchmark only, switched on by
// the environment: watches the first paint of the main window and of the
// welcome dialog over it.
//   QUENDREL_STARTUP_PROBE=1   prints the monotonic clock (nanoseconds) once
//                              both have painted, and ends the process.
//   QUENDREL_SCREENSHOT=x.png  saves the welcome dialog as x-welcome.png,
//                              closes it, saves the main window as x.png and
//                              ends the program.
class StartupProbe : public QObject
{
    Q_OBJECT

public:
    static bool requested();

    StartupProbe(QWidget &mainWindow, QDialog &welcome);

    // After the welcome dialog: saves the main window when asked to.
    void finish();

    // CLOCK_MONOTONIC in nanoseconds, the clock the benchmark reads too.
    static long long monotonicNanoseconds();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bothPainted();

    QWidget &m_mainWindow;
    QDialog &m_welcome;
    QString m_screenshot;
    bool m_timing;
    bool m_mainWindowPainted = false;
    bool m_welcomePainted = false;
    bool m_done = false;
};

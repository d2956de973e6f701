#pragma once

#include "desktophook.h"

#include <QObject>
#include <QString>

class QDialog;
class QWidget;

// Watches the desktop program's start-up up to the first paint of its main
// window and of the welcome dialog over it, for the start-up benchmark, the
// screenshot script and the start-up test. Installed as the desktop hook, it
// runs the program's dialogs as the program itself would; then
//   - without a screenshot path, it prints "first-paint-ns N" with the
//     monotonic clock and ends the process at once;
//   - with one, say x.png, it saves the welcome dialog as x-welcome.png,
//     closes it, saves the main window as x.png and ends the program; with
//     `wholeScreen`, both pictures show the whole screen instead, window
//     manager's frames included. A message box before the welcome dialog
//     (the low-resolution warning) is closed with OK once it is painted.
class StartupProbe : public QObject, public DesktopHook
{
    Q_OBJECT

public:
    explicit StartupProbe(const QString &screenshot = QString(), bool wholeScreen = false);
    ~StartupProbe() override;

    int execDialog(QDialog &dialog) override;
    void endProgram(int status) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bothPainted();

    QString m_screenshot;
    bool m_wholeScreen = false;
    QWidget *m_mainWindow = nullptr;
    QDialog *m_welcome = nullptr;
    bool m_mainWindowPainted = false;
    bool m_welcomePainted = false;
    bool m_done = false;
};

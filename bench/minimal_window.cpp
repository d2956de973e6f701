// The smallest Qt window program, timed the way the desktop program is: it
// prints the monotonic clock once its first paint is done and ends. The
// start-up benchmark's yardstick.

#include "monotonicclock.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class MinimalWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Minimal window"));
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::printf("first-paint-ns %lld\n", monotonicNanoseconds());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
    }

private:
    bool m_painted = false;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    MinimalWindow window;
    // The size of the desktop program's main window.
    window.resize(1157, 644);
    window.show();
    return QApplication::exec();
}

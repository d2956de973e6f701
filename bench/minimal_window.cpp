// The smallest Qt window program, timed the way the desktop program is: with
// QUENDREL_STARTUP_PROBE set it prints the monotonic clock once its first
// paint is done and ends. The start-up benchmark's yardstick.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class MinimalWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Minimal window"));
        if (!m_painted && qEnvironmentVariableIsSet("QUENDREL_STARTUP_PROBE")) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-paint-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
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

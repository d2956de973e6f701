#include "etchedgroupbox.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Where the title starts, in from the frame's left edge.
constexpr int kTitleIndent = 7;

}  // namespace

EtchedGroupBox::EtchedGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Only a frame and a title: clicks go to the controls inside it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EtchedGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QPalette &pal = palette();

    QRect frame = rect();
    frame.setTop(metrics.height() / 2 - 1);
    qDrawShadeRect(&painter, frame, pal, true, 1, 0);

    if (title().isEmpty())
        return;
    // The title interrupts the top edge: its own background hides the line.
    const QRect titleRect(kTitleIndent, 0, std::min(metrics.horizontalAdvance(title()), width() - 2 * kTitleIndent),
                          metrics.height());
    painter.fillRect(titleRect.adjusted(-1, 0, 1, 0), pal.brush(QPalette::Window));
    painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

/*
 * Holds the zoom as one of kSteps, read from the settings at construction and written back on each
 * change. Zoom In and Zoom Out move one step either way, and the changed signal reports each new
 * step. The actions exist only after addActions, so updateActions does nothing before it.
 */
#include "formzoom.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>

#include <algorithm>
#include <cstdlib>

namespace {

const char kSettingsKey[] = "View/Zoom";

// The platform's keys for an action and these, without repeats.
QList<QKeySequence> keys(QKeySequence::StandardKey standard, std::initializer_list<QKeySequence> more)
{
    // Starts from the platform's bindings and appends each extra key not already among them, so no
    // key appears twice.
    QList<QKeySequence> all = QKeySequence::keyBindings(standard);
    for (const QKeySequence &key : more) {
        if (!all.contains(key))
            all << key;
    }
    return all;
}

}  // namespace

FormZoom::FormZoom(QObject *parent) : QObject(parent), m_percent(stored())
{
}

// min_element keeps the first smallest distance, so a tie goes to the lower step: 95 gives 90, and
// 117 gives 110.
int FormZoom::nearestStep(int percent)
{
    return *std::min_element(kSteps.begin(), kSteps.end(),
                             [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
}

int FormZoom::stored()
{
    bool ok = false;
    const int kept = QSettings().value(QString::fromLatin1(kSettingsKey), kActualSize).toInt(&ok);
    // A stored value that is not an integer gives 100; a stored 130 gives 125.
    return ok ? nearestStep(kept) : kActualSize;
}

void FormZoom::addActions(QMenu *menu)
{
    m_zoomIn = menu->addAction(tr("Zoom &In"), this, &FormZoom::zoomIn);
    m_zoomIn->setObjectName(QStringLiteral("ID_VIEW_ZOOM_IN"));
    // Ctrl+= is Ctrl++ without Shift on most keyboards.
    m_zoomIn->setShortcuts(
        keys(QKeySequence::ZoomIn, {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
    m_zoomOut = menu->addAction(tr("Zoom &Out"), this, &FormZoom::zoomOut);
    m_zoomOut->setObjectName(QStringLiteral("ID_VIEW_ZOOM_OUT"));
    m_zoomOut->setShortcuts(keys(QKeySequence::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}));
    m_actualSize = menu->addAction(tr("&Actual Size"), this, &FormZoom::actualSize);
    m_actualSize->setObjectName(QStringLiteral("ID_VIEW_ACTUAL_SIZE"));
    m_actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    for (QAction *action : {m_zoomIn, m_zoomOut, m_actualSize})
        action->setShortcutContext(Qt::WindowShortcut);
    updateActions();
}

void FormZoom::setPercent(int percent)
{
    const int step = nearestStep(percent);
    // Written even when the step is unchanged, so a snapped value replaces what was kept.
    QSettings().setValue(QString::fromLatin1(kSettingsKey), step);
    if (step == m_percent)
        return;
    m_percent = step;
    updateActions();
    emit changed(m_percent);
}

void FormZoom::zoomIn()
{
    // The first step above the current one; at 300 there is none and nothing changes.
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), m_percent);
    if (next != kSteps.end())
        setPercent(*next);
}

void FormZoom::zoomOut()
{
    // The current percent is always a step, so lower_bound lands on it and the entry before is the
    // next lower step: 100 gives 90.
    const auto at = std::lower_bound(kSteps.begin(), kSteps.end(), m_percent);
    if (at != kSteps.begin())
        setPercent(*(at - 1));
}

void FormZoom::updateActions()
{
    if (!m_zoomIn)
        return;
    m_zoomIn->setEnabled(m_percent < kSteps.back());
    m_zoomOut->setEnabled(m_percent > kSteps.front());
}

#pragma once

#include <QObject>

#include <array>

class QAction;
class QMenu;

// The zoom of the screening form: the View menu's Zoom In, Zoom Out and
// Actual Size, in steps from 80 % to 300 %, remembered in the user's settings
// for the next start.
class FormZoom : public QObject
{
    Q_OBJECT

public:
    static constexpr std::array<int, 10> kSteps = {80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
    static constexpr int kActualSize = 100;

    explicit FormZoom(QObject *parent = nullptr);

    // Adds the three items, with their keys, to the menu.
    void addActions(QMenu *menu);

    int percent() const { return m_percent; }
    // Goes to the step nearest to `percent` and keeps it in the settings.
    void setPercent(int percent);
    void zoomIn();
    void zoomOut();
    void actualSize() { setPercent(kActualSize); }

    // The step nearest to a percentage.
    static int nearestStep(int percent);
    // The zoom kept in the settings, as a step; 100 when none is kept.
    static int stored();

signals:
    void changed(int percent);

private:
    void updateActions();

    int m_percent;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_actualSize = nullptr;
};

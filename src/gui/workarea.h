#pragma once

#include <QRect>

// The desktop's work area as the placement rule reads it: edge coordinates
// in pixels, right and bottom exclusive (the first column and row past it).
struct WorkArea {
    int left;
    int top;
    int right;
    int bottom;

    // From Qt's available geometry, whose right() and bottom() are the last
    // pixel inside.
    static WorkArea fromAvailableGeometry(const QRect &geometry)
    {
        return {geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                geometry.top() + geometry.height()};
    }
};

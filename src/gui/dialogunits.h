#pragma once

#include <QFont>
#include <QRect>

class QWidget;

// Converts the dialog units of the form and dialog templates to pixels with
// the base units of the templates' font, 6 x 13 pixels at 96 dpi, scaled by
// the logical DPI: x = units * 6 / 4, y = units * 13 / 8, rounded.
class DialogUnits
{
public:
    static constexpr int kBaseUnitX = 6;
    static constexpr int kBaseUnitY = 13;
    static constexpr int kReferenceDpi = 96;

    DialogUnits(double logicalDpiX, double logicalDpiY, double zoom = 1.0);
    // At the widget's logical DPI, times the zoom (1.0 for the templates' own
    // size).
    explicit DialogUnits(const QWidget &widget, double zoom = 1.0);

    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int width, int height) const;

    // The templates' face, "Microsoft Sans Serif" 8 pt, where it exists;
    // otherwise a condensed face at a size at which the templates' texts fit
    // their boxes as they did in the original face.
    static QFont dialogFont();
    // The same face at the zoom: the text grows with the units.
    static QFont dialogFont(double zoom);

private:
    double m_scaleX;
    double m_scaleY;
};

#include "dialogunits.h"

#include <QFontDatabase>
#include <QWidget>

#include <cmath>

namespace {

// Rounds halves away from zero, as the platform's dialog-unit conversion does.
int scaled(int units, int baseUnit, int divisor, double dpiScale)
{
    return static_cast<int>(std::lround(units * baseUnit * dpiScale / divisor));
}

}  // namespace

DialogUnits::DialogUnits(double logicalDpiX, double logicalDpiY, double zoom)
    : m_scaleX(logicalDpiX / kReferenceDpi * zoom), m_scaleY(logicalDpiY / kReferenceDpi * zoom)
{
}

DialogUnits::DialogUnits(const QWidget &widget, double zoom)
    : DialogUnits(widget.logicalDpiX(), widget.logicalDpiY(), zoom)
{
}

int DialogUnits::x(int units) const
{
    return scaled(units, kBaseUnitX, 4, m_scaleX);
}

int DialogUnits::y(int units) const
{
    return scaled(units, kBaseUnitY, 8, m_scaleY);
}

QRect DialogUnits::rect(int x, int y, int width, int height) const
{
    return QRect(this->x(x), this->y(y), this->x(width), this->y(height));
}

QFont DialogUnits::dialogFont()
{
    const QString original = QStringLiteral("Microsoft Sans Serif");
    // Only a face installed under this name; asking the font configuration
    // for what the name stands for costs more than the whole first paint.
    if (QFontDatabase::families().contains(original, Qt::CaseInsensitive))
        return QFont(original, 8);
    // The fallback faces are wider than the original at 8 pt; at 7.5 pt
    // the condensed face matches its letter widths, and the form's texts
    // fit their boxes without wrapping.
    QFont fallback(QStringLiteral("DejaVu Sans Condensed"));
    fallback.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                          QStringLiteral("Arial Narrow"), QStringLiteral("DejaVu Sans")});
    fallback.setPointSizeF(7.5);
    return fallback;
}

QFont DialogUnits::dialogFont(double zoom)
{
    QFont font = dialogFont();
    if (zoom != 1.0)
        font.setPointSizeF(font.pointSizeF() * zoom);
    return font;
}

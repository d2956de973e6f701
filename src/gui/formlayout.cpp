/*
 * Hands the room a form has beyond its template size to fixed stretches of dialog units, and
 * places every control by it. extraBefore gives the extra pixels before a point. Each stretch
 * takes a share of the extra in proportion to its length, and a point counts all of a stretch it
 * lies past and part of one it lies within. place converts the template rectangle to pixels. It
 * then moves lists, frames and captions by both edges, and other controls by their centre.
 */
#include "formlayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Stretches of the template, in dialog units, that take the extra room.
struct Stretch {
    int from;
    int to;
};

// The columns: goals and conditions, objectives, performance measures,
// specific performance measures. Between them lie the arrows.
constexpr Stretch kColumns[] = {{10, 182}, {195, 353}, {370, 568}, {582, 762}};
// The rows: the top lists down to the goals' buttons, and the conditions
// and output lists down to the conditions' buttons.
constexpr Stretch kRows[] = {{11, 113}, {274, 363}};

// Example: the columns total 172+158+198+180 = 708 units. With 708 extra pixels each share equals
// its length, so a point at 100 gains 172*(90/172) = 90, and one at 190, between columns, gains
// the whole 172.
template <std::size_t N>
double extraBefore(const Stretch (&stretches)[N], int extra, double units)
{
    // The constructor clamps extra room at zero, so this only meets zero for a dimension that does
    // not grow.
    if (extra <= 0)
        return 0;
    int total = 0;
    for (const Stretch &s : stretches)
        total += s.to - s.from;
    double before = 0;
    for (const Stretch &s : stretches) {
        const double share = double(extra) * (s.to - s.from) / total;
        before += share * std::clamp((units - s.from) / (s.to - s.from), 0.0, 1.0);
    }
    return before;
}

int rounded(double pixels)
{
    return static_cast<int>(std::lround(pixels));
}

}  // namespace

FormLayout::FormLayout(const DialogUnits &units, QSize extra) : m_units(units), m_extra(extra.expandedTo(QSize(0, 0)))
{
}

QSize FormLayout::naturalSize(const DialogUnits &units)
{
    return QSize(units.x(kFormWidthUnits), units.y(kFormHeightUnits));
}

double FormLayout::extraX(double units) const
{
    return extraBefore(kColumns, m_extra.width(), units);
}

double FormLayout::extraY(double units) const
{
    return extraBefore(kRows, m_extra.height(), units);
}

QRect FormLayout::place(const FormControl &control) const
{
    QRect rect = m_units.rect(control.x, control.y, control.width, control.height);
    // Without any extra room the template's rectangle stands unchanged.
    if (m_extra.isNull())
        return rect;
    // An arrow is a static text starting with "-". Unlike captions and notes, it keeps its size
    // like a button.
    const bool isList = control.kind == ControlKind::ListBox;
    const bool isFrame = control.kind == ControlKind::GroupBox;
    const bool isArrow =
        control.kind == ControlKind::Static && QLatin1String(control.text).startsWith(QLatin1String("-"));
    const bool wide = isList || isFrame || (control.kind == ControlKind::Static && !isArrow);
    const bool tall = isList || isFrame;

    const int left = control.x, right = control.x + control.width;
    const int top = control.y, bottom = control.y + control.height;
    // Each edge is rounded on its own rather than the width. Two controls meeting at one template
    // unit then meet at one pixel too.
    if (wide) {
        rect.moveLeft(rect.left() + rounded(extraX(left)));
        rect.setWidth(rect.width() + rounded(extraX(right)) - rounded(extraX(left)));
    } else {
        // A control of fixed size moves by the extra before its centre. It keeps its place
        // relative to the growing column.
        rect.moveLeft(rect.left() + rounded(extraX((left + right) / 2.0)));
    }
    if (tall) {
        rect.moveTop(rect.top() + rounded(extraY(top)));
        rect.setHeight(rect.height() + rounded(extraY(bottom)) - rounded(extraY(top)));
    } else {
        rect.moveTop(rect.top() + rounded(extraY((top + bottom) / 2.0)));
    }
    return rect;
}

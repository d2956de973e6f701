#pragma once

#include "dialogunits.h"
#include "formtemplate.h"

#include <QRect>
#include <QSize>

// Where the form's controls go in pixels: the template's dialog units at the
// zoom of `units`, and, in a form larger than that, the extra room handed to
// the lists. The four columns of lists take the extra width in proportion to
// their own (the columns keep their order and alignment); the top row of
// lists and the conditions and output lists below it take the extra height.
// Lists, captions, notes and the group box grow with their columns; buttons
// and arrows keep their size and stay at the same place within them. With no
// extra room every control lies exactly where the template puts it.
class FormLayout
{
public:
    FormLayout(const DialogUnits &units, QSize extra);

    QRect place(const FormControl &control) const;

    // The template's size in pixels at this zoom.
    static QSize naturalSize(const DialogUnits &units);

private:
    // Extra pixels left of (above) a point of the template, in dialog units.
    double extraX(double units) const;
    double extraY(double units) const;

    const DialogUnits &m_units;
    QSize m_extra;
};

#pragma once

#include <QFont>

// The faces a report is laid out in: DejaVu Sans, built into the program, so
// that a report breaks its lines and pages alike on every system and embeds
// the same fonts. Needs a QGuiApplication.
namespace ReportFonts {

// The body face at this size in points, hinting off so that the text keeps
// the face's own widths on every device, and no ligatures.
QFont font(qreal pointSize, bool bold = false);

}  // namespace ReportFonts

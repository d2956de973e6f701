#pragma once

#include "desktop.h"
#include "model/screeningmodel.h"

#include <QString>

// Characters of the line buffer the parameter file is read into; one read
// takes at most one less.
inline constexpr int kParameterLineBuffer = 200;

inline constexpr char kParameterFileName[] = "paras.txt";

// The count at the start of a header line, read as a decimal string-to-integer
// conversion does: leading white space, an optional sign, digits; 0 when the
// line does not begin with a number, clamped to the int range.
int ParseSectionCount(const QString &header);

// Fills the seven catalogues from the parameter file. When the file cannot
// be opened or read, shows the program's message, changes no name and
// returns false.
bool LoadParameters(ScreeningModel &model, Desktop &desktop,
                    const QString &path = QString::fromLatin1(kParameterFileName));

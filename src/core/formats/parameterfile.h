#pragma once

#include "desktop.h"
#include "model/screeningmodel.h"

#include <QByteArray>
#include <QString>

// Characters of the line buffer the parameter file is read into; one read
// takes at most one less.
inline constexpr int kParameterLineBuffer = 200;

inline constexpr char kParameterFileName[] = "paras.txt";

// The longest name the parameter file reads whole: one read takes the name
// and its line feed.
inline constexpr int kLongestNameLine = kParameterLineBuffer - 2;
static_assert(kLongestNameLine == 198, "a name line of 198 characters is read whole");

// The count at the start of a header line, read as a decimal string-to-integer
// conversion does: leading white space, an optional sign, digits; 0 when the
// line does not begin with a number, clamped to the int range.
int ParseSectionCount(const QString &header);

// Fills the seven catalogues from the parameter file. When the file cannot
// be opened or read, shows the program's message, changes no name and
// returns false.
bool LoadParameters(ScreeningModel &model, Desktop &desktop,
                    const QString &path = QString::fromLatin1(kParameterFileName));

// The parameter file in the layout of the bundled one: every section header
// with its count and a title that names the caption groups, one free line
// between sections, one name per line. Lines end with LF; each character is
// one Latin-1 byte. Every name must fit a line: Latin-1, no line break, at
// most kLongestNameLine characters (a line feed at its end is dropped).
QByteArray ParameterFileText(const ScreeningModel &model);

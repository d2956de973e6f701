#pragma once

#include "formats/parameterfile.h"
#include "model/relationmatrix.h"
#include "model/screeningmodel.h"

#include <QByteArray>

// The two knowledge-base files in the layout of the bundled ones: every
// section header with its count and a title that names the caption groups,
// one free line between sections, the matrices as rows of "X" and "-" cells
// separated by blanks, each under a title line and column rulers. Lines end
// with LF; each character is one Latin-1 byte.
//
// Every name must fit a line of the parameter file: Latin-1, no line break,
// at most kLongestNameLine characters (a line feed at its end is dropped).

// The longest name the parameter file reads whole: one read takes the name
// and its line feed.
inline constexpr int kLongestNameLine = kParameterLineBuffer - 2;
static_assert(kLongestNameLine == 198, "a name line of 198 characters is read whole");

QByteArray ParameterFileText(const ScreeningModel &model);
QByteArray MatrixFileText(const MatrixSet &matrices);

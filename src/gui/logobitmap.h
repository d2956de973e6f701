#pragma once

#include <QImage>
#include <QString>

// The picture of a bitmap file, or a null image when the file is missing, is
// not a regular file, is no bitmap, or is shorter than its header says (Qt
// would show a cut-off file in part).
QImage ReadLogoBitmap(const QString &path);

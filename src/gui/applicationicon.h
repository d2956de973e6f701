#pragma once

#include <QIcon>

// The program's icon, drawn rather than shipped as a file: a funnel, for
// screening, on a blue tile.
QIcon applicationIcon();

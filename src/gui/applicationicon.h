#pragma once

#include <QIcon>

// The program's icon: the picture that is also installed for the desktop,
// drawn at fixed sizes and built into the program as a resource.
QIcon applicationIcon();

#pragma once

#include <QIcon>

// The program's icon: the scalable picture that is also installed for the
// desktop, built into the program as a resource.
QIcon applicationIcon();

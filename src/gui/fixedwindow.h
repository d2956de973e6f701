#pragma once

#include <Qt>

// The flags of a window of fixed size, the main window and the dialogs: a
// title bar with a system menu and a close box, but no minimise or maximise
// box and no sizing border. `type` is Qt::Window or Qt::Dialog.
inline Qt::WindowFlags fixedWindowFlags(Qt::WindowType type)
{
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

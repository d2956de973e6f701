#pragma once

#include <QJsonObject>
#include <QSize>

#include <optional>

// The screen of the offscreen platform, as a test needs it: its size in
// device pixels and its scale factor in percent. The factor is given the way
// Windows and X11 give it, as a logical resolution of 96 dpi times the
// factor, so Qt scales exactly as it does there: 1366 x 768 pixels at 125 %
// become a screen of 1093 x 614 logical pixels.
class OffscreenScreen
{
public:
    OffscreenScreen() = default;
    // Puts back the screen that was there before use().
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen &) = delete;
    OffscreenScreen &operator=(const OffscreenScreen &) = delete;

    // False where the platform is not offscreen or cannot be set up.
    static bool available();
    // Replaces the screens by one screen; best while no window is open.
    static void set(QSize pixels, int scalePercent);

    // As set(), until this object ends.
    void use(QSize pixels, int scalePercent);

private:
    std::optional<QJsonObject> m_previous;
};

#pragma once
// What assistive technology is told about the form's controls beyond what
// they show: each list is named by the caption above it (as that reads at
// the time), and the buttons, whose texts repeat, say what they act on.

#include <array>

struct ControlAccessibility {
    int number;        // the control, by its IDC_ number
    const char *name;  // accessible name; null where the control names itself
    int label;         // the caption that names the control; 0 for none
};

inline constexpr int kFormAccessibilityCount = 15;

extern const std::array<ControlAccessibility, kFormAccessibilityCount> kFormAccessibility;

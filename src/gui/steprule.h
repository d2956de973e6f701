#pragma once

// When an action of the user counts as a step that Undo can take back.
enum class StepRule {
    Always,             // a Reset, RESTART, New Project
    WhenFormChanged,    // a Delete: one refused for want of a selection changes nothing
    WhenProjectOpened,  // an open: not when the dialog was cancelled or the file refused
};

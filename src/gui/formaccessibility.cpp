/*
 * The accessible names and labels of the form's controls. Each of the seven lists carries no name
 * and points at its caption as label. Each of the eight buttons, Restart among them, carries a
 * fixed name that says what it acts on.
 */
#include "formaccessibility.h"

#include "formtemplate.h"

// The entries must number kFormAccessibilityCount. More would not compile, and fewer would leave
// zeroed entries at the end.
const std::array<ControlAccessibility, kFormAccessibilityCount> kFormAccessibility = {{
    {IDC_GOALS, nullptr, IDC_GOALS_CAPTION},
    {IDC_OBJECTIVES, nullptr, IDC_OBJECTIVES_CAPTION},
    {IDC_MEASURES, nullptr, IDC_MEASURES_CAPTION},
    {IDC_SPECIFIC_MEASURES, nullptr, IDC_SPECIFIC_MEASURES_CAPTION},
    {IDC_CONDITIONS, nullptr, IDC_CONDITIONS_CAPTION},
    {IDC_STRATEGIES, nullptr, IDC_STRATEGIES_CAPTION},
    {IDC_CONTRACT_TERMS, nullptr, IDC_CONTRACT_TERMS_CAPTION},
    {IDC_DELETE_GOALS, "Delete selected goals", 0},
    {IDC_RESTART, "Restart screening", 0},
    {IDC_DELETE_OBJECTIVES, "Delete selected objectives", 0},
    {IDC_RESET_OBJECTIVES, "Reset objectives", 0},
    {IDC_DELETE_MEASURES, "Delete selected performance measures", 0},
    {IDC_RESET_MEASURES, "Reset performance measures", 0},
    {IDC_DELETE_CONDITIONS, "Delete selected organizational conditions", 0},
    {IDC_RESET_CONDITIONS, "Reset organizational conditions", 0},
}};

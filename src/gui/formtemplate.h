#pragma once
// The screening form's dialog template: its thirty controls in template
// order, which is also their tab order and z order (the first on top), what
// the view ties each of them to, and what assistive technology is told about
// them beyond what they show. Positions and sizes are dialog units.

#include "commands/projectcommands.h"
#include "screening/screeningform.h"
#include "steprule.h"

#include <array>
#include <variant>

enum class ControlKind { Static, ListBox, PushButton, GroupBox };

// What the view ties a control to: the form's list or caption or note that
// it shows, or the form's handler or project command that a click runs.
// A control tied to nothing keeps its template text and does nothing.
using FormHandler = void (ScreeningForm::*)();
using ProjectCommand = void (ProjectCommands::*)();
using ControlBinding = std::variant<std::monostate, FormList, FormText, FormHandler, ProjectCommand>;

struct FormControl {
    const char *identifier;  // IDC_... name, also the widget's object name
    int number;              // control id; -1 for IDC_STATIC
    ControlKind kind;
    const char *text;  // template text; empty for lists
    int x;
    int y;
    int width;
    int height;
    ControlBinding binding;
    // The buttons' texts repeat, so each says what it acts on.
    const char *accessibleName = nullptr;
    // The caption that names a list for assistive technology, as it reads at
    // the time; 0 for none.
    int label = 0;
    // What Undo and Redo call the step that a click on the button takes, and
    // when it takes one; none for a control that takes no step.
    const char *step = nullptr;
    StepRule stepRule = StepRule::Always;
};

inline constexpr int kFormWidthUnits = 771;
inline constexpr int kFormHeightUnits = 384;
inline constexpr int kFormControlCount = 30;

// Control numbers the view binds or routes.
enum FormControlId {
    IDC_GOALS = 1000,
    IDC_GOALS_CAPTION = 1001,
    IDC_OBJECTIVES_CAPTION = 1002,
    IDC_OBJECTIVES = 1003,
    IDC_ARROW_GOALS_OBJECTIVES = 1004,
    IDC_MEASURES = 1005,
    IDC_MEASURES_CAPTION = 1006,
    IDC_DELETE_GOALS = 1007,
    IDC_RESTART = 1008,
    IDC_ARROW_OBJECTIVES_MEASURES = 1009,
    IDC_DELETE_OBJECTIVES = 1010,
    IDC_RESET_OBJECTIVES = 1011,
    IDC_DELETE_MEASURES = 1012,
    IDC_RESET_MEASURES = 1013,
    IDC_STRATEGIES = 1014,
    IDC_DELETE_CONDITIONS = 1016,
    IDC_CONDITIONS = 1021,
    IDC_CONDITIONS_CAPTION = 1022,
    IDC_SPECIFIC_MEASURES = 1023,
    IDC_SPECIFIC_MEASURES_CAPTION = 1024,
    IDC_CONTRACT_TERMS = 1025,
    IDC_CONTRACT_TERMS_CAPTION = 1026,
    IDC_RESET_CONDITIONS = 1027,
    IDC_STRATEGIES_CAPTION = 1028,
    IDC_MEASURES_NOTE = 1029,
    IDC_STRATEGIES_NOTE = 1030,
    IDC_STATIC = -1,
};

extern const std::array<FormControl, kFormControlCount> kScreeningFormTemplate;

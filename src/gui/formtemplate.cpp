/*
 * Lists, in one table, every control of the screening form with its kind, text, place and size in
 * dialog units, and what FormView binds to it. FormView walks the table by index to build its
 * widgets, so an entry's index is also its slot in the view's control array, its place in the tab
 * chain and its place in the stacking. Strings wrapped in QT_TRANSLATE_NOOP with the FormView
 * context are only marked for extraction here and are translated when FormView's tr sees them. The
 * Captions templates bound to a FormText stay as they are.
 */
#include "formtemplate.h"

#include "screening/captions.h"

// Expands to the control's name as a string and then its numeric value, which fill the identifier
// and number fields in that order; IDC_GOALS gives "IDC_GOALS", 1000.
#define CONTROL(id) #id, id

// The texts a person reads are translated in FormView, which puts them on
// screen; the captions the form computes are not.

namespace {

namespace C = Captions;
using Form = ScreeningForm;
using Kind = ControlKind;

}  // namespace

// Each list entry names its caption in the label field, which FormView makes that caption's buddy.
// Each push button carries its accessible name, its step text and a StepRule; Restart leaves the
// rule at its default. A button sits just under its list: the Goals list ends at 11 + 102 = 113,
// and its Delete button starts at 115. The four entries numbered IDC_STATIC share -1, so a lookup
// by number finds only the first of them, the group box. The initializer holds exactly thirty
// entries to match kFormControlCount.
const std::array<FormControl, kFormControlCount> kScreeningFormTemplate = {{
    {CONTROL(IDC_GOALS_CAPTION), Kind::Static, QT_TRANSLATE_NOOP("FormView", "Goals"), 11, 1, 35, 8, {}},
    {CONTROL(IDC_GOALS), Kind::ListBox, "", 11, 11, 169, 102, FormList::Goals, nullptr, IDC_GOALS_CAPTION},
    {CONTROL(IDC_OBJECTIVES_CAPTION), Kind::Static, C::kObjectivesTemplate, 195, 1, 159, 8,
     FormText::ObjectivesCaption},
    {CONTROL(IDC_OBJECTIVES), Kind::ListBox, "", 195, 11, 158, 191, FormList::Objectives, nullptr,
     IDC_OBJECTIVES_CAPTION},
    {CONTROL(IDC_ARROW_GOALS_OBJECTIVES), Kind::Static, "-->", 184, 61, 9, 8, {}},
    {CONTROL(IDC_MEASURES), Kind::ListBox, "", 370, 11, 198, 220, FormList::Measures, nullptr, IDC_MEASURES_CAPTION},
    {CONTROL(IDC_MEASURES_CAPTION), Kind::Static, C::kMeasuresTemplate, 370, 1, 194, 8, FormText::MeasuresCaption},
    {CONTROL(IDC_ARROW_OBJECTIVES_MEASURES), Kind::Static, "-->", 357, 98, 9, 8, {}},
    {CONTROL(IDC_DELETE_GOALS), Kind::PushButton, QT_TRANSLATE_NOOP("FormView", "Delete"), 22, 115, 36, 14,
     &Form::OnDeleteGoals, QT_TRANSLATE_NOOP("FormView", "Delete selected goals"), 0,
     QT_TRANSLATE_NOOP("FormView", "Delete Goals"), StepRule::WhenFormChanged},
    {CONTROL(IDC_RESTART), Kind::PushButton, QT_TRANSLATE_NOOP("FormView", "RESTART"), 122, 115, 44, 14,
     &ProjectCommands::RestartProject, QT_TRANSLATE_NOOP("FormView", "Restart screening"), 0,
     QT_TRANSLATE_NOOP("FormView", "Restart")},
    {CONTROL(IDC_DELETE_OBJECTIVES), Kind::PushButton, QT_TRANSLATE_NOOP("FormView", "Delete"), 209, 204, 36, 14,
     &Form::OnDeleteObjectives, QT_TRANSLATE_NOOP("FormView", "Delete selected objectives"), 0,
     QT_TRANSLATE_NOOP("FormView", "Delete Objectives"), StepRule::WhenFormChanged},
    {CONTROL(IDC_RESET_OBJECTIVES), Kind::PushButton, QT_TRANSLATE_NOOP("FormView", "Reset"), 305, 204, 36, 14,
     &Form::OnResetObjectives, QT_TRANSLATE_NOOP("FormView", "Reset objectives"), 0,
     QT_TRANSLATE_NOOP("FormView", "Reset Objectives")},
    {CONTROL(IDC_DELETE_MEASURES), Kind::PushButton, QT_TRANSLATE_NOOP("FormView", "Delete"), 404, 234, 36, 14,
     &Form::OnDeleteMeasures, QT_TRANSLATE_NOOP("FormView", "Delete selected performance measures"), 0,
     QT_TRANSLATE_NOOP("FormView", "Delete Performance Measures"), StepRule::WhenFormChanged},
    {CONTROL(IDC_RESET_MEASURES), Kind::PushButton, QT_TRANSLATE_NOOP("FormView", "Reset"), 509, 234, 36, 14,
     &Form::OnResetMeasures, QT_TRANSLATE_NOOP("FormView", "Reset performance measures"), 0,
     QT_TRANSLATE_NOOP("FormView", "Reset Performance Measures")},
    {CONTROL(IDC_STRATEGIES), Kind::ListBox, "", 250, 274, 142, 91, FormList::Strategies, nullptr,
     IDC_STRATEGIES_CAPTION},
    {CONTROL(IDC_STRATEGIES_CAPTION), Kind::Static, C::kStrategiesTemplate, 249, 263, 131, 8,
     FormText::StrategiesCaption},
    {CONTROL(IDC_STATIC), Kind::GroupBox, QT_TRANSLATE_NOOP("FormView", " SYSTEM OUTPUT"), 198, 254, 366, 126, {}},
    {CONTROL(IDC_CONDITIONS), Kind::ListBox, "", 10, 148, 172, 215, FormList::Conditions, nullptr,
     IDC_CONDITIONS_CAPTION},
    {CONTROL(IDC_CONDITIONS_CAPTION), Kind::Static, C::kConditionsTemplate, 12, 137, 170, 11,
     FormText::ConditionsCaption},
    {CONTROL(IDC_SPECIFIC_MEASURES), Kind::ListBox, "", 582, 11, 180, 220, FormList::SpecificMeasures, nullptr,
     IDC_SPECIFIC_MEASURES_CAPTION},
    {CONTROL(IDC_SPECIFIC_MEASURES_CAPTION),
     Kind::Static,
     QT_TRANSLATE_NOOP("FormView", "Specific Performance Measures"),
     581,
     1,
     101,
     8,
     {}},
    {CONTROL(IDC_STATIC), Kind::Static, "-->", 571, 98, 10, 8, {}},
    {CONTROL(IDC_CONTRACT_TERMS), Kind::ListBox, "", 420, 274, 95, 91, FormList::ContractTerms, nullptr,
     IDC_CONTRACT_TERMS_CAPTION},
    {CONTROL(IDC_CONTRACT_TERMS_CAPTION), Kind::Static, C::kContractTermsTemplate, 420, 264, 95, 8,
     FormText::ContractTermsCaption},
    {CONTROL(IDC_DELETE_CONDITIONS), Kind::PushButton, QT_TRANSLATE_NOOP("FormView", "Delete"), 22, 364, 36, 14,
     &Form::OnDeleteConditions, QT_TRANSLATE_NOOP("FormView", "Delete selected organizational conditions"), 0,
     QT_TRANSLATE_NOOP("FormView", "Delete Organizational Conditions"), StepRule::WhenFormChanged},
    {CONTROL(IDC_RESET_CONDITIONS), Kind::PushButton, QT_TRANSLATE_NOOP("FormView", "Reset"), 127, 364, 36, 14,
     &Form::OnResetConditions, QT_TRANSLATE_NOOP("FormView", "Reset organizational conditions"), 0,
     QT_TRANSLATE_NOOP("FormView", "Reset Organizational Conditions")},
    {CONTROL(IDC_STATIC), Kind::Static, "-->", 402, 313, 10, 10, {}},
    {CONTROL(IDC_MEASURES_NOTE), Kind::Static, C::kMeasuresNoteTemplate, 570, 233, 192, 27, FormText::MeasuresNote},
    {CONTROL(IDC_STRATEGIES_NOTE), Kind::Static, C::kStrategiesNoteTemplate, 250, 367, 266, 8,
     FormText::StrategiesNote},
    {CONTROL(IDC_STATIC), Kind::Static, "-->", 187, 309, 8, 11, {}},
}};

/*
 * Builds the screening form's widgets from the form template and keeps them in step with the
 * ScreeningForm. The constructor makes one widget per template entry, placed in dialog units, then
 * sets stacking, tab order and accessible names, while createControl files list boxes and bound
 * labels into lookup arrays by FormList and FormText. Every user action (a list's userActed
 * signal, a Delete or Reset button, a menu command) runs on the form or on ProjectCommands first,
 * then calls UpdateFromForm to re-render every list and label from the form.
 */
#include "quendrelview.h"

#include "dialogunits.h"
#include "etchedgroupbox.h"
#include "formaccessibility.h"
#include "formlistwidget.h"
#include "projectcommands.h"
#include "statictext.h"

#include <QPushButton>

#include <optional>

namespace {

// Maps a list box's control number to the form list it shows; any other number gives no list.
std::optional<FormList> listOf(int controlNumber)
{
    switch (controlNumber) {
    case IDC_GOALS: return FormList::Goals;
    case IDC_OBJECTIVES: return FormList::Objectives;
    case IDC_MEASURES: return FormList::Measures;
    case IDC_SPECIFIC_MEASURES: return FormList::SpecificMeasures;
    case IDC_CONDITIONS: return FormList::Conditions;
    case IDC_STRATEGIES: return FormList::Strategies;
    case IDC_CONTRACT_TERMS: return FormList::ContractTerms;
    default: return std::nullopt;
    }
}

// Maps a label's control number to the form text it shows; labels not listed here keep their
// template text and are never refreshed.
std::optional<FormText> textOf(int controlNumber)
{
    switch (controlNumber) {
    case IDC_OBJECTIVES_CAPTION: return FormText::ObjectivesCaption;
    case IDC_MEASURES_CAPTION: return FormText::MeasuresCaption;
    case IDC_CONDITIONS_CAPTION: return FormText::ConditionsCaption;
    case IDC_STRATEGIES_CAPTION: return FormText::StrategiesCaption;
    case IDC_CONTRACT_TERMS_CAPTION: return FormText::ContractTermsCaption;
    case IDC_MEASURES_NOTE: return FormText::MeasuresNote;
    case IDC_STRATEGIES_NOTE: return FormText::StrategiesNote;
    default: return std::nullopt;
    }
}

// The handler of a Delete or Reset button.
std::optional<void (ScreeningForm::*)()> handlerOf(int controlNumber)
{
    switch (controlNumber) {
    case IDC_DELETE_GOALS: return &ScreeningForm::OnDeleteGoals;
    case IDC_DELETE_OBJECTIVES: return &ScreeningForm::OnDeleteObjectives;
    case IDC_RESET_OBJECTIVES: return &ScreeningForm::OnResetObjectives;
    case IDC_DELETE_MEASURES: return &ScreeningForm::OnDeleteMeasures;
    case IDC_RESET_MEASURES: return &ScreeningForm::OnResetMeasures;
    case IDC_DELETE_CONDITIONS: return &ScreeningForm::OnDeleteConditions;
    case IDC_RESET_CONDITIONS: return &ScreeningForm::OnResetConditions;
    default: return std::nullopt;
    }
}

}  // namespace

CQuendrelView::CQuendrelView(ScreeningForm &form, ProjectCommands &commands, QWidget *parent)
    : QWidget(parent), m_form(form), m_commands(commands)
{
    setObjectName(QStringLiteral("IDD_SCREENING_FORM"));
    setFont(DialogUnits::dialogFont());
    // The font is set before DialogUnits measures this widget, so the fixed size and every
    // control's geometry follow the dialog font.
    const DialogUnits units(*this);
    setFixedSize(units.x(kFormWidthUnits), units.y(kFormHeightUnits));

    for (int i = 0; i < kFormControlCount; ++i) {
        const FormControl &entry = kScreeningFormTemplate[static_cast<std::size_t>(i)];
        QWidget *widget = createControl(entry);
        widget->setObjectName(QString::fromLatin1(entry.identifier));
        widget->setGeometry(units.rect(entry.x, entry.y, entry.width, entry.height));
        m_controls[static_cast<std::size_t>(i)] = widget;
    }

    // The template's first control lies on top, its last at the bottom.
    for (QWidget *widget : m_controls)
        widget->lower();

    // Tab order follows template order, chaining only widgets that can take focus; a NoFocus
    // widget is skipped without breaking the chain.
    QWidget *previous = nullptr;
    for (QWidget *widget : m_controls) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }

    // An entry with a label makes that label control the buddy of the widget it names.
    for (const ControlAccessibility &entry : kFormAccessibility) {
        QWidget *widget = controlNumbered(entry.number);
        if (entry.name)
            widget->setAccessibleName(QString::fromLatin1(entry.name));
        if (entry.label)
            qobject_cast<StaticText *>(controlNumbered(entry.label))->setBuddy(widget);
    }
}

QWidget *CQuendrelView::createControl(const FormControl &control)
{
    const QString text = QString::fromLatin1(control.text);
    switch (control.kind) {
    case ControlKind::ListBox: {
        // Dereferenced unchecked: each list box in the template must carry one of listOf's
        // numbers.
        const FormList which = *listOf(control.number);
        auto *list = new FormListWidget(m_form, which, this);
        // A user action inside a list changes the form, so the whole view is refreshed.
        connect(list, &FormListWidget::userActed, this, &CQuendrelView::UpdateFromForm);
        m_lists[static_cast<std::size_t>(which)] = list;
        return list;
    }
    case ControlKind::PushButton: {
        auto *button = new QPushButton(text, this);
        button->setAutoDefault(false);
        // Restart is a project command rather than a form handler, so it goes through OnFileNew; a
        // button with neither kind of number stays unconnected.
        if (control.number == IDC_RESTART) {
            connect(button, &QPushButton::clicked, this, &CQuendrelView::OnFileNew);
        } else if (const auto handler = handlerOf(control.number)) {
            connect(button, &QPushButton::clicked, this, [this, h = *handler] { runHandler(h); });
        }
        return button;
    }
    case ControlKind::GroupBox: {
        return new EtchedGroupBox(text, this);
    }
    case ControlKind::Static:
        break;
    }
    // Static kinds end up here as left-aligned labels; only those bound by textOf are kept for
    // refreshing.
    auto *label = new StaticText(text, Qt::AlignLeft, this);
    if (const auto bound = textOf(control.number))
        m_texts[static_cast<std::size_t>(*bound)] = label;
    return label;
}

QWidget *CQuendrelView::controlNumbered(int controlNumber) const
{
    // Linear search in template order: the first entry with the number wins, and nullptr means no
    // entry has it.
    for (int i = 0; i < kFormControlCount; ++i) {
        if (kScreeningFormTemplate[static_cast<std::size_t>(i)].number == controlNumber)
            return control(i);
    }
    return nullptr;
}

QPushButton *CQuendrelView::button(int controlNumber) const
{
    return qobject_cast<QPushButton *>(controlNumbered(controlNumber));
}

void CQuendrelView::OnInitialUpdate(const QString &directory)
{
    m_form.OnInitialUpdate(directory);
    UpdateFromForm();
}

void CQuendrelView::UpdateFromForm()
{
    // Walks the whole arrays, so it relies on the constructor having filled every FormList and
    // FormText slot.
    for (FormListWidget *list : m_lists)
        list->render();
    for (int t = 0; t < kFormTextCount; ++t) {
        StaticText *label = m_texts[static_cast<std::size_t>(t)];
        const QString &text = m_form.text(static_cast<FormText>(t));
        label->setText(text);
    }
}

void CQuendrelView::runHandler(void (ScreeningForm::*handler)())
{
    (m_form.*handler)();
    // The handler may have changed any list or text, so everything is shown again.
    UpdateFromForm();
}

void CQuendrelView::runCommand(void (ProjectCommands::*command)())
{
    (m_commands.*command)();
    UpdateFromForm();
}

void CQuendrelView::OnFileNew()
{
    runCommand(&ProjectCommands::RestartProject);
}

void CQuendrelView::OnFileOpen()
{
    runCommand(&ProjectCommands::OpenProject);
}

void CQuendrelView::OnFileSave()
{
    runCommand(&ProjectCommands::SaveProject);
}

void CQuendrelView::OnAppExit()
{
    runCommand(&ProjectCommands::ExitProgram);
}

void CQuendrelView::OnProjectReportLevel1()
{
    // GenerateReport takes a level flag and cannot go through runCommand's argument-free member
    // pointer; false is level 1, true level 2.
    m_commands.GenerateReport(false);
    UpdateFromForm();
}

void CQuendrelView::OnProjectReportLevel2()
{
    m_commands.GenerateReport(true);
    UpdateFromForm();
}

void CQuendrelView::OnProjectExplainSuggestions()
{
    runCommand(&ProjectCommands::ExplainSuggestions);
}

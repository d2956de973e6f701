/*
 * Builds one widget per form template entry and indexes them three ways: by template position, by
 * FormList and by FormText. The constructor creates every widget before it lays them out, stacks
 * them, chains their tabs and sets names and buddies. Layout goes through FormLayout in dialog
 * units scaled by the zoom, on each resize and zoom change. After a user act in a list, or a
 * formChanged signal from the history, UpdateFromForm pulls the lists and texts from the
 * ScreeningForm. Button clicks reach the form or the project commands only through
 * ScreeningHistory::run.
 */
#include "formview.h"

#include "commands/projectcommands.h"
#include "dialogunits.h"
#include "etchedgroupbox.h"
#include "formlayout.h"
#include "formlistwidget.h"
#include "screeninghistory.h"
#include "statictext.h"

#include <QPushButton>

#include <functional>
#include <utility>
#include <variant>

// The form and commands come from the same history the buttons run through; the click lambdas hold
// all three by reference, so they must outlive the view.
FormView::FormView(ScreeningHistory &history, QWidget *parent)
    : QWidget(parent), m_form(history.form()), m_commands(history.commands()), m_history(history)
{
    setObjectName(QStringLiteral("IDD_SCREENING_FORM"));
    setFont(DialogUnits::dialogFont());
    // At least the template's size; a larger form gives its lists the room.
    setMinimumSize(naturalSize());
    resize(naturalSize());

    // Fills m_controls in template order; createControl also fills m_lists and m_texts, which the
    // later passes and UpdateFromForm read.
    for (int i = 0; i < kFormControlCount; ++i) {
        const FormControl &entry = kScreeningFormTemplate[static_cast<std::size_t>(i)];
        QWidget *widget = createControl(entry);
        widget->setObjectName(QString::fromLatin1(entry.identifier));
        m_controls[static_cast<std::size_t>(i)] = widget;
    }
    layoutControls();

    // The template's first control lies on top, its last at the bottom.
    for (QWidget *widget : m_controls)
        widget->lower();

    // Chains only controls that take focus, in template order, so Tab goes through the Goals,
    // Objectives and Measures lists before it reaches Delete Goals, the first button in the
    // template.
    QWidget *previous = nullptr;
    for (QWidget *widget : m_controls) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }

    // This runs after every widget exists because a label may name a caption placed later:
    // IDC_MEASURES names IDC_MEASURES_CAPTION, the next entry. Each label in the template points
    // at a Static entry, which createControl makes a StaticText, so the cast matches.
    for (int i = 0; i < kFormControlCount; ++i) {
        const FormControl &entry = kScreeningFormTemplate[static_cast<std::size_t>(i)];
        if (entry.accessibleName)
            control(i)->setAccessibleName(tr(entry.accessibleName));
        if (entry.label)
            qobject_cast<StaticText *>(controlNumbered(entry.label))->setBuddy(control(i));
    }
    connectDeleteKeys();
    // Undo, Redo and other history changes refresh the view the same way a user act in a list
    // does.
    connect(&m_history, &ScreeningHistory::formChanged, this, &FormView::UpdateFromForm);
}

void FormView::connectDeleteKeys()
{
    // A Delete key in one of these four lists clicks its button, so the key takes the same history
    // step, with the same name and rule, as a mouse click.
    const std::pair<FormList, int> deleteButtons[] = {
        {FormList::Goals, IDC_DELETE_GOALS},
        {FormList::Objectives, IDC_DELETE_OBJECTIVES},
        {FormList::Measures, IDC_DELETE_MEASURES},
        {FormList::Conditions, IDC_DELETE_CONDITIONS},
    };
    for (const auto &[list, number] : deleteButtons)
        connect(listWidget(list), &FormListWidget::deletePressed, button(number), &QPushButton::click);
}

QWidget *FormView::createControl(const FormControl &control)
{
    // A caption the form computes keeps its template text until the form's
    // first update; the texts of the template's own are translated.
    const QString text =
        std::holds_alternative<FormText>(control.binding) ? QString::fromLatin1(control.text) : tr(control.text);
    switch (control.kind) {
    case ControlKind::ListBox: {
        // std::get throws if a ListBox entry has no FormList binding; every list in the template
        // has one.
        const FormList which = std::get<FormList>(control.binding);
        auto *list = new FormListWidget(m_form, which, this);
        // An act in one list refreshes the whole view, not just this list.
        connect(list, &FormListWidget::userActed, this, &FormView::UpdateFromForm);
        m_lists[static_cast<std::size_t>(which)] = list;
        return list;
    }
    case ControlKind::PushButton: {
        auto *button = new QPushButton(text, this);
        // Keeps focus alone from making the button a default one that Enter would press.
        button->setAutoDefault(false);
        // A click runs the button's handler or command through the history.
        std::function<void()> action;
        if (const auto *handler = std::get_if<FormHandler>(&control.binding))
            action = [&form = m_form, h = *handler] { (form.*h)(); };
        if (const auto *command = std::get_if<ProjectCommand>(&control.binding))
            action = [&commands = m_commands, c = *command] { (commands.*c)(); };
        // A button with neither a handler nor a command gets no click connection; each button in
        // the template has one of the two.
        if (action) {
            connect(button, &QPushButton::clicked, this,
                    [&history = m_history, action, step = tr(control.step), rule = control.stepRule] {
                        history.run(step, action, rule);
                    });
        }
        return button;
    }
    case ControlKind::GroupBox: {
        return new EtchedGroupBox(text, this);
    }
    // Static entries fall out of the switch into the StaticText made below.
    case ControlKind::Static:
        break;
    }
    auto *label = new StaticText(text, Qt::AlignLeft, this);
    // Registers the label for UpdateFromForm; a label without a FormText binding keeps its
    // template text.
    if (const auto *bound = std::get_if<FormText>(&control.binding))
        m_texts[static_cast<std::size_t>(*bound)] = label;
    return label;
}

// Scans the entries in order and returns the control of the first one with that number, or
// nullptr; -1 therefore yields the group box.
QWidget *FormView::controlNumbered(int controlNumber) const
{
    for (int i = 0; i < kFormControlCount; ++i) {
        if (kScreeningFormTemplate[static_cast<std::size_t>(i)].number == controlNumber)
            return control(i);
    }
    return nullptr;
}

QPushButton *FormView::button(int controlNumber) const
{
    // nullptr when the number is unknown or names no push button.
    return qobject_cast<QPushButton *>(controlNumbered(controlNumber));
}

QSize FormView::naturalSize() const
{
    // A zoom of 125 passes a scale of 1.25.
    return FormLayout::naturalSize(DialogUnits(*this, m_zoomPercent / 100.0));
}

void FormView::setZoomPercent(int percent)
{
    // Same zoom: nothing to rescale or lay out again.
    if (percent == m_zoomPercent)
        return;
    m_zoomPercent = percent;
    setFont(m_zoomPercent == 100 ? DialogUnits::dialogFont() : DialogUnits::dialogFont(m_zoomPercent / 100.0));
    setMinimumSize(naturalSize());
    // Grows the form to the new natural size but never shrinks it: a form of 1000 by 600 with a
    // natural size of 900 by 650 becomes 1000 by 650.
    resize(size().expandedTo(naturalSize()));
    // Needed even when the size stays the same, since the dialog units changed and no resize event
    // would come to lay the controls out.
    layoutControls();
}

void FormView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void FormView::layoutControls()
{
    const DialogUnits units(*this, m_zoomPercent / 100.0);
    const QSize natural = FormLayout::naturalSize(units);
    // The room beyond the natural size goes to FormLayout to share out; a form 900 wide with a
    // natural width of 850 gives 50.
    const FormLayout layout(units, QSize(width() - natural.width(), height() - natural.height()));
    for (int i = 0; i < kFormControlCount; ++i) {
        // Skips any empty slot.
        if (QWidget *widget = m_controls[static_cast<std::size_t>(i)])
            widget->setGeometry(layout.place(kScreeningFormTemplate[static_cast<std::size_t>(i)]));
    }
}

void FormView::OnInitialUpdate(const QString &directory)
{
    // The form loads first so that the refresh shows the loaded data.
    m_form.OnInitialUpdate(directory);
    UpdateFromForm();
}

void FormView::UpdateFromForm()
{
    // Neither loop checks for null, so the template must bind each FormList and each FormText to a
    // control.
    for (FormListWidget *list : m_lists)
        list->updateFromListBox();
    for (int t = 0; t < kFormTextCount; ++t) {
        StaticText *label = m_texts[static_cast<std::size_t>(t)];
        // The form's computed texts go on screen untranslated.
        const QString &text = m_form.text(static_cast<FormText>(t));
        label->setText(text);
    }
}

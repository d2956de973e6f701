#pragma once

#include "formtemplate.h"
#include "screening/screeningform.h"

#include <QWidget>

#include <array>

class FormListWidget;
class ProjectCommands;
class QPushButton;
class ScreeningHistory;
class StaticText;

// The screening form on screen: the thirty controls of the form template,
// showing the state of the ScreeningForm (lists, captions, notes) and handing
// every click and key to it, the buttons' through the history of steps. It
// holds no screening state itself.
class FormView : public QWidget
{
    Q_OBJECT

public:
    FormView(ScreeningHistory &history, QWidget *parent = nullptr);

    // The first update: loads the knowledge base of the directory through
    // the form and shows the filled form.
    void OnInitialUpdate(const QString &directory);
    // Shows whatever changed in the form since it was last shown.
    void UpdateFromForm();

    // The zoom in percent: fonts, dialog units, lists, buttons and captions
    // scale together. 100 is the template's own size.
    int zoomPercent() const { return m_zoomPercent; }
    void setZoomPercent(int percent);
    // The form's size at the zoom: the least it takes; given more, the lists
    // take the extra room (FormLayout).
    QSize naturalSize() const;

    // The controls, for the frame and for tests.
    QWidget *control(int templateIndex) const { return m_controls[static_cast<std::size_t>(templateIndex)]; }
    FormListWidget *listWidget(FormList l) const { return m_lists[static_cast<std::size_t>(l)]; }
    StaticText *textLabel(FormText t) const { return m_texts[static_cast<std::size_t>(t)]; }
    QWidget *controlNumbered(int controlNumber) const;
    QPushButton *button(int controlNumber) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *createControl(const FormControl &control);
    void layoutControls();
    // The Delete key in a list does what the Delete button under it does.
    void connectDeleteKeys();

    ScreeningForm &m_form;
    ProjectCommands &m_commands;
    ScreeningHistory &m_history;
    std::array<QWidget *, kFormControlCount> m_controls{};
    std::array<FormListWidget *, kFormListCount> m_lists{};
    std::array<StaticText *, kFormTextCount> m_texts{};
    int m_zoomPercent = 100;
};

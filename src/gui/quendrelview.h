#pragma once

#include "formtemplate.h"
#include "screening/screeningform.h"

#include <QWidget>

#include <array>

class FormListWidget;
class ProjectCommands;
class QPushButton;
class StaticText;

// The screening form on screen: the thirty controls of the form template,
// showing the state of the ScreeningForm (lists, captions, notes) and handing
// every click, key and command to it. It holds no screening state itself.
class CQuendrelView : public QWidget
{
    Q_OBJECT

public:
    CQuendrelView(ScreeningForm &form, ProjectCommands &commands, QWidget *parent = nullptr);

    // The first update: loads the knowledge base of the directory through
    // the form and shows the filled form.
    void OnInitialUpdate(const QString &directory);
    // Shows whatever changed in the form since it was last shown.
    void UpdateFromForm();

    // Menu commands and accelerators, routed here by the main frame.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnAppExit();
    void OnProjectReportLevel1();
    void OnProjectReportLevel2();
    void OnProjectExplainSuggestions();

    // The controls, for the frame and for tests.
    QWidget *control(int templateIndex) const { return m_controls[static_cast<std::size_t>(templateIndex)]; }
    FormListWidget *listWidget(FormList l) const { return m_lists[static_cast<std::size_t>(l)]; }
    StaticText *textLabel(FormText t) const { return m_texts[static_cast<std::size_t>(t)]; }
    QWidget *controlNumbered(int controlNumber) const;
    QPushButton *button(int controlNumber) const;

private:
    QWidget *createControl(const FormControl &control);
    void runCommand(ProjectCommand command);
    void runHandler(FormHandler handler);

    ScreeningForm &m_form;
    ProjectCommands &m_commands;
    std::array<QWidget *, kFormControlCount> m_controls{};
    std::array<FormListWidget *, kFormListCount> m_lists{};
    std::array<StaticText *, kFormTextCount> m_texts{};
};

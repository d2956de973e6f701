#pragma once

#include "commands/projectcommands.h"
#include "screening/screeningform.h"
#include "steprule.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The user's steps on the screening form, for Undo and Redo: each Delete that
// ran, each Reset, RESTART and New Project (after the save prompt), and each
// project opened. A step keeps the form as it was just before and just after
// it (ScreeningForm::Snapshot) with the project file it was bound to.
//
// Saving is no step and keeps the history. After an Undo or Redo the modified
// flag is the one the form had when it last left the point it returns to,
// and it is set when a project has been saved since: the form then differs
// from the file saved last.
class ScreeningHistory : public QObject
{
    Q_OBJECT

public:
    ScreeningHistory(ScreeningForm &form, ProjectCommands &commands, QObject *parent = nullptr);
    ~ScreeningHistory() override;

    ScreeningForm &form() { return m_form; }
    ProjectCommands &commands() { return m_commands; }
    QUndoStack &stack() { return m_stack; }

    // Runs an action on the form and, when it took a step by the rule,
    // records it under this name ("Delete Goals" gives "Undo Delete Goals").
    void run(const QString &name, const std::function<void()> &action, StepRule rule);

    // The project commands that are steps.
    void RestartProject(const QString &name);
    void OpenProject();
    // Opens a project file chosen elsewhere (the command line, a drop, the
    // recent projects) as Open Project does once a file has been chosen.
    void OpenProjectFile(const QString &path);

    void undo() { m_stack.undo(); }
    void redo() { m_stack.redo(); }

signals:
    // The form may have changed: after every action run and every Undo or
    // Redo.
    void formChanged();
    // A project file was opened or saved, by whatever command.
    void projectFileUsed(const QString &path);
    // The screening moved in its history: a step was taken, taken back or
    // done again.
    void historyMoved();

private:
    class Step;
    struct State {
        ScreeningForm::Snapshot form;
        std::optional<QString> project;
    };
    // How the form left a point of the history, the last time it did.
    struct Departure {
        bool modified = false;
        std::uint64_t saves = 0;
    };

    State current() const;
    void fileUsed(ProjectCommands::FileEvent event, const QString &path);
    // Undo and Redo: from the point the stack is at to `point`, whose state
    // this is.
    void moveTo(int point, const State &state);

    ScreeningForm &m_form;
    ProjectCommands &m_commands;
    QUndoStack m_stack;
    // By point: 0 before the first step, n after the n-th.
    std::vector<Departure> m_departures;
    std::uint64_t m_saves = 0;
    std::uint64_t m_opens = 0;
    std::optional<QString> m_lastSaved;
};

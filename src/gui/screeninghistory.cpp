#include "screeninghistory.h"

#include <QUndoCommand>

#include <utility>

// One step: the states on either side of it. The stack redoes a command when
// it is pushed; the step has been taken by then.
class ScreeningHistory::Step : public QUndoCommand
{
public:
    Step(ScreeningHistory &history, const QString &name, int point, State before, State after)
        : QUndoCommand(name), m_history(history), m_point(point), m_before(std::move(before)), m_after(std::move(after))
    {
    }

    void undo() override { m_history.moveTo(m_point, m_before); }
    void redo() override
    {
        if (m_taken) {
            m_taken = false;
            return;
        }
        m_history.moveTo(m_point + 1, m_after);
    }

private:
    ScreeningHistory &m_history;
    int m_point;  // the point it starts from
    State m_before;
    State m_after;
    bool m_taken = true;
};

ScreeningHistory::ScreeningHistory(ScreeningForm &form, ProjectCommands &commands, QObject *parent)
    : QObject(parent), m_form(form), m_commands(commands), m_departures(1)
{
    m_commands.setFileObserver(
        [this](ProjectCommands::FileEvent event, const QString &path) { fileUsed(event, path); });
}

ScreeningHistory::~ScreeningHistory()
{
    m_commands.setFileObserver(nullptr);
    // The steps refer back to this object.
    m_stack.clear();
}

ScreeningHistory::State ScreeningHistory::current() const
{
    return State{m_form.snapshot(), m_commands.currentProject()};
}

void ScreeningHistory::fileUsed(ProjectCommands::FileEvent event, const QString &path)
{
    if (event == ProjectCommands::FileEvent::Saved) {
        ++m_saves;
        m_lastSaved = path;
    } else {
        ++m_opens;
    }
    emit projectFileUsed(path);
}

void ScreeningHistory::run(const QString &name, const std::function<void()> &action, StepRule rule)
{
    State before = current();
    const std::uint64_t saves = m_saves;
    const std::uint64_t opens = m_opens;
    action();

    State after = current();
    bool took = true;
    if (rule == StepRule::WhenFormChanged)
        took = after.form != before.form;
    else if (rule == StepRule::WhenProjectOpened)
        took = m_opens != opens;
    if (took) {
        // A save asked for before the step (RESTART's prompt) belongs to the
        // point the step leaves: the form then matched the file saved.
        if (m_saves != saves) {
            before.form.modified = false;
            before.project = m_lastSaved;
        }
        const int point = m_stack.index();
        m_departures.resize(static_cast<std::size_t>(point) + 1);
        m_departures.back() = Departure{before.form.modified, m_saves};
        m_departures.emplace_back();
        m_stack.push(new Step(*this, name, point, std::move(before), std::move(after)));
    }
    emit formChanged();
    if (took)
        emit historyMoved();
}

void ScreeningHistory::RestartProject(const QString &name)
{
    run(
        name, [this] { m_commands.RestartProject(); }, StepRule::Always);
}

void ScreeningHistory::OpenProject()
{
    run(
        tr("Open Project"), [this] { m_commands.OpenProject(); }, StepRule::WhenProjectOpened);
}

void ScreeningHistory::OpenProjectFile(const QString &path)
{
    run(
        tr("Open Project"), [this, &path] { m_commands.OpenProjectFile(path); }, StepRule::WhenProjectOpened);
}

void ScreeningHistory::moveTo(int point, const State &state)
{
    // While the stack moves, its index is still the point being left.
    m_departures[static_cast<std::size_t>(m_stack.index())] = Departure{m_form.model().isModified(), m_saves};
    const Departure &left = m_departures[static_cast<std::size_t>(point)];
    m_form.restore(state.form, left.modified || m_saves > left.saves);
    m_commands.setCurrentProject(state.project);
    emit formChanged();
    emit historyMoved();
}

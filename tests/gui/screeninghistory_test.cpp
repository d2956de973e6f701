// Undo and Redo over the screening form, without a window: what counts as a
// step, the form exactly as it was before a step once it is taken back and
// as it was after it once it is done again, and the modified flag after
// either with saves in between.

#include "guitestfixture.h"

#include "formats/projectfile.h"
#include "formtemplate.h"
#include "messages.h"
#include "screeninghistory.h"
#include "scripteddesktop.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Everything a snapshot holds, as text, for a failure message.
QString describeState(const ScreeningForm &form)
{
    // The SHA-256 of the working matrices is cut to 16 hex characters, so a failure message names
    // the matrices by a short fingerprint instead of dumping the whole block.
    const QByteArray digest =
        QCryptographicHash::hash(form.model().workingBlock(), QCryptographicHash::Sha256).toHex().left(16);
    return describe(form) + QStringLiteral("matrices %1, modified %2\n")
                                .arg(QString::fromLatin1(digest))
                                .arg(form.model().isModified() ? QStringLiteral("yes") : QStringLiteral("no"));
}

// Builds a throwaway form on the given desktop, loads the knowledge base from the folder, then
// restores the snapshot over it, so a stored snapshot prints exactly as a live form would; the
// restore comes last so the snapshot's contents replace what loading put in.
QString describeState(const ScreeningForm::Snapshot &snapshot, ScriptedDesktop &desktop, const QString &folder)
{
    ScreeningForm shown(desktop);
    shown.OnInitialUpdate(folder);
    shown.restore(snapshot);
    return describeState(shown);
}

// The knowledge bases the steps run on.
enum class Base { Bundled, Generated };

class HistoryTest : public ::testing::Test
{
public:
    // Generated writes the every-third-column fixture into the temporary directory; Bundled reads
    // the data folder in the source tree. Either way, the form loads from that folder and the
    // desktop must have shown no notices, so a base that loads with complaints stops here.
    void start(Base base)
    {
        // The temporary path is set first and kept only for Generated; Bundled replaces it on the
        // next line.
        m_folder = m_dir.filePath(QStringLiteral("kb"));
        if (base == Base::Bundled) {
            m_folder = QStringLiteral(QUENDREL_SOURCE_DIR "/data");
        } else {
            ASSERT_TRUE(QDir().mkpath(m_folder));
            KnowledgeBaseFixture::everyThirdColumnLinked().writeTo(m_folder);
        }
        form.OnInitialUpdate(m_folder);
        ASSERT_TRUE(desktop.notices.isEmpty()) << desktop.notices.join(QLatin1Char(' ')).toStdString();
    }

    // A click on a button of the form, as the view runs it.
    void push(int button)
    {
        // Finds the button's control in the form template. Its binding holds either a member of
        // the form or a project command, and each is run through the history with the control's
        // step name and step rule, so the history decides whether the click becomes an undoable
        // step.
        for (const FormControl &control : kScreeningFormTemplate) {
            if (control.number != button)
                continue;
            const QString step = QString::fromLatin1(control.step);
            if (const auto *handler = std::get_if<FormHandler>(&control.binding))
                history.run(
                    step, [&] { (form.*(*handler))(); }, control.stepRule);
            if (const auto *command = std::get_if<ProjectCommand>(&control.binding))
                history.run(
                    step, [&] { (commands.*(*command))(); }, control.stepRule);
            // Only the first control with that number is run; a number not in the template fails
            // the test.
            return;
        }
        FAIL() << "no button " << button;
    }

    // A list click goes straight to the form and never through the history, so it adds no step;
    // the sequence test relies on this when it skips actions that leave the index unchanged.
    void click(FormList l, int position) { form.UserClick(l, position); }

    QString file(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Uses its own quiet desktop, so rendering the expected state adds no notices to the desktop
    // the test watches.
    QString expected(const ScreeningForm::Snapshot &snapshot)
    {
        ScriptedDesktop quiet;
        return describeState(snapshot, quiet, m_folder);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    ScriptedDesktop desktop;
    // Members initialise in declaration order, and form, commands and history each take references
    // to members declared above them, so this order must be kept.
    ScreeningForm form{desktop};
    ProjectCommands commands{form, desktop};
    ScreeningHistory history{form, commands};
};

// A sequence of the user's actions and the steps it takes, by name.
struct SequenceCase {
    const char *name;
    std::vector<std::function<void(HistoryTest &)>> actions;
    // The names of the steps in the order they are taken; only actions that moved the stack index
    // count.
    QStringList steps;
};

using Act = std::function<void(HistoryTest &)>;

Act clickOn(FormList l, int position)
{
    // The list and position are captured by value, so the action stays valid after the helper
    // returns.
    return [=](HistoryTest &t) { t.click(l, position); };
}

Act pushButton(int button)
{
    return [=](HistoryTest &t) { t.push(button); };
}

// Each case is run against both knowledge bases, so every sequence is checked twice.
class SequenceTest : public HistoryTest, public ::testing::WithParamInterface<std::tuple<SequenceCase, Base>>
{
};

// Records the snapshots before and after each action that moved the index, checks the step names,
// then undoes in reverse, expecting each before-state, and redoes forward, expecting each
// after-state.
TEST_P(SequenceTest, UndoPutsBackTheFormBeforeEachStepAndRedoTheFormAfterIt)
{
    const SequenceCase &c = std::get<0>(GetParam());
    start(std::get<1>(GetParam()));

    struct Taken {
        QString name;
        ScreeningForm::Snapshot before;
        ScreeningForm::Snapshot after;
    };
    std::vector<Taken> taken;
    for (const auto &act : c.actions) {
        const ScreeningForm::Snapshot before = form.snapshot();
        // The index is read before the action; an unchanged index means the action was a click or
        // a refused button and took no step.
        const int index = history.stack().index();
        act(*this);
        if (history.stack().index() == index)
            continue;
        // A step must push exactly one entry; the entry's text is then read at the old index,
        // where it was pushed.
        ASSERT_EQ(history.stack().index(), index + 1);
        taken.push_back({history.stack().text(index), before, form.snapshot()});
    }
    QStringList names;
    for (const Taken &step : taken)
        names << step.name;
    ASSERT_EQ(names, c.steps);

    // Undo takes back the latest step first, so the recorded steps are walked from the end.
    for (auto step = taken.rbegin(); step != taken.rend(); ++step) {
        EXPECT_EQ(history.stack().undoText(), step->name);
        history.undo();
        EXPECT_TRUE(form.snapshot() == step->before) << "after undoing " << step->name.toStdString() << ":\n"
                                                     << describeState(form).toStdString() << "expected:\n"
                                                     << expected(step->before).toStdString();
    }
    // Nothing may be left to undo, so the history held no entries beyond the ones recorded.
    EXPECT_FALSE(history.stack().canUndo());
    for (const Taken &step : taken) {
        EXPECT_EQ(history.stack().redoText(), step.name);
        history.redo();
        EXPECT_TRUE(form.snapshot() == step.after) << "after redoing " << step.name.toStdString() << ":\n"
                                                   << describeState(form).toStdString() << "expected:\n"
                                                   << expected(step.after).toStdString();
    }
    EXPECT_FALSE(history.stack().canRedo());
}

// In MixedWithRefusedDeletes, deletes pushed with nothing selected take no step. For example, the
// first Delete Goals comes before any click and is missing from the names, and neither Delete
// Performance Measures around the two clicks on the same Measures item appears before Reset
// Objectives.
const SequenceCase kSequences[] = {
    {"DeleteInEachList",
     {clickOn(FormList::Goals, 1), pushButton(IDC_DELETE_GOALS), clickOn(FormList::Objectives, 0),
      clickOn(FormList::Objectives, 2), pushButton(IDC_DELETE_OBJECTIVES), clickOn(FormList::Measures, 1),
      pushButton(IDC_DELETE_MEASURES), clickOn(FormList::Conditions, 0), pushButton(IDC_DELETE_CONDITIONS)},
     {"Delete Goals", "Delete Objectives", "Delete Performance Measures", "Delete Organizational Conditions"}},
    {"EachReset",
     {clickOn(FormList::Objectives, 0), pushButton(IDC_DELETE_OBJECTIVES), clickOn(FormList::Measures, 0),
      pushButton(IDC_DELETE_MEASURES), clickOn(FormList::Conditions, 1), pushButton(IDC_DELETE_CONDITIONS),
      clickOn(FormList::Conditions, 0), pushButton(IDC_RESET_OBJECTIVES), pushButton(IDC_RESET_MEASURES),
      clickOn(FormList::Strategies, 1), pushButton(IDC_RESET_CONDITIONS),
      // Nothing left to bring back: still a step.
      pushButton(IDC_RESET_MEASURES)},
     {"Delete Objectives", "Delete Performance Measures", "Delete Organizational Conditions", "Reset Objectives",
      "Reset Performance Measures", "Reset Organizational Conditions", "Reset Performance Measures"}},
    {"Restart",
     {clickOn(FormList::Goals, 0), clickOn(FormList::Goals, 2), pushButton(IDC_DELETE_GOALS),
      clickOn(FormList::Measures, 0), pushButton(IDC_RESTART), clickOn(FormList::Strategies, 1),
      pushButton(IDC_RESTART)},
     {"Delete Goals", "Restart", "Restart"}},
    {"MixedWithRefusedDeletes",
     {pushButton(IDC_DELETE_GOALS),      clickOn(FormList::Goals, 0),      pushButton(IDC_DELETE_GOALS),
      pushButton(IDC_DELETE_OBJECTIVES), clickOn(FormList::Objectives, 1), pushButton(IDC_DELETE_OBJECTIVES),
      pushButton(IDC_DELETE_MEASURES),   clickOn(FormList::Measures, 2),   clickOn(FormList::Measures, 2),
      pushButton(IDC_DELETE_MEASURES),   pushButton(IDC_RESET_OBJECTIVES), clickOn(FormList::Strategies, 0),
      pushButton(IDC_DELETE_CONDITIONS), clickOn(FormList::Conditions, 0), clickOn(FormList::Conditions, 1),
      pushButton(IDC_DELETE_CONDITIONS), pushButton(IDC_RESTART),          pushButton(IDC_DELETE_GOALS),
      clickOn(FormList::Measures, 0),    pushButton(IDC_DELETE_MEASURES)},
     {"Delete Goals", "Delete Objectives", "Reset Objectives", "Delete Organizational Conditions", "Restart",
      "Delete Performance Measures"}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, SequenceTest,
                         ::testing::Combine(::testing::ValuesIn(kSequences),
                                            ::testing::Values(Base::Bundled, Base::Generated)),
                         [](const ::testing::TestParamInfo<std::tuple<SequenceCase, Base>> &info) {
                             // Joins the case name and the base, for example
                             // DeleteInEachListOnTheBundledBase.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Base::Bundled ? "OnTheBundledBase"
                                                                              : "OnAGeneratedBase");
                         });

// One Delete Goals and one Restart make two steps. Then a short file, a missing file and a
// cancelled dialog must all leave the count at two, and only the first two show the read-failure
// message.
TEST_F(HistoryTest, AnOpenedProjectIsAStepAndARefusedOneIsNot)
{
    start(Base::Generated);
    click(FormList::Goals, 0);
    push(IDC_DELETE_GOALS);
    const QString saved = file("first.dtt");
    ASSERT_TRUE(commands.SaveProjectFile(saved));
    push(IDC_RESTART);
    const ScreeningForm::Snapshot fresh = form.snapshot();

    // One byte shorter than a matrix set, so the open is refused like a missing file.
    writeFile(file("short.dtt"), QByteArray(kMatrixSetBytes - 1, '\1'));
    history.OpenProjectFile(file("short.dtt"));
    history.OpenProjectFile(file("missing.dtt"));
    // A null file choice is what the desktop returns when the dialog is cancelled.
    desktop.fileChoices.push_back(std::nullopt);  // Open Project, cancelled
    history.OpenProject();
    EXPECT_EQ(history.stack().count(), 2);
    EXPECT_EQ(desktop.notices.count(QString::fromLatin1(Messages::kFileReadFailed)), 2);

    desktop.fileChoices.push_back(saved);
    history.OpenProject();
    ASSERT_EQ(history.stack().count(), 3);
    EXPECT_EQ(history.stack().undoText(), QStringLiteral("Open Project"));
    EXPECT_EQ(commands.currentProject(), saved);
    const ScreeningForm::Snapshot opened = form.snapshot();

    // The project that the explanation names goes back and forth with the
    // step.
    history.undo();
    EXPECT_TRUE(form.snapshot() == fresh) << describeState(form).toStdString();
    EXPECT_EQ(commands.currentProject(), std::nullopt);
    history.redo();
    EXPECT_TRUE(form.snapshot() == opened) << describeState(form).toStdString();
    EXPECT_EQ(commands.currentProject(), saved);
    history.undo();
    // Restart cleared the current project, and undoing it brings back the project saved before it.
    history.undo();  // the Restart: back to the project saved
    EXPECT_EQ(commands.currentProject(), saved);
}

// The modified flag after each action of a sequence, with saves in between.
struct FlagCase {
    // Names the instantiated test.
    const char *name;
    // Each action, then "set" or "clear" for the flag after it.
    std::vector<std::pair<const char *, const char *>> actions;
};

class FlagTest : public HistoryTest, public ::testing::WithParamInterface<FlagCase>
{
public:
    // Each action name maps to one scripted user action. Delete always selects the last goal, and
    // save writes through the commands directly, so it is never a step.
    void act(const std::string &action)
    {
        if (action == "delete") {
            const int last = form.list(FormList::Goals).GetCount() - 1;
            ASSERT_GE(last, 0);
            click(FormList::Goals, last);
            push(IDC_DELETE_GOALS);
        } else if (action == "reset") {
            push(IDC_RESET_MEASURES);
        } else if (action == "save") {
            ASSERT_TRUE(commands.SaveProjectFile(file("saved.dtt")));
        } else if (action == "open") {
            history.OpenProjectFile(file("saved.dtt"));
        } else if (action == "restart, saving at the prompt") {
            desktop.answers.push_back(true);
            // The queued Yes and file choice let Restart's prompt save to saved.dtt before the
            // step is taken.
            desktop.fileChoices.push_back(file("saved.dtt"));
            push(IDC_RESTART);
        } else if (action == "restart") {
            push(IDC_RESTART);  // answered No
        } else if (action == "undo") {
            // Undo and redo must be available, so a case that asks for one where none exists fails
            // instead of silently doing nothing.
            ASSERT_TRUE(history.stack().canUndo());
            history.undo();
        } else if (action == "redo") {
            ASSERT_TRUE(history.stack().canRedo());
            history.redo();
        } else {
            FAIL() << "no action " << action;
        }
    }
};

TEST_P(FlagTest, FollowsThePointReturnedToAndTheSavesSinceItWasLeft)
{
    start(Base::Generated);
    // saved.dtt starts as the form's own working block, so "open" has a file even before any save,
    // and that file matches the starting state.
    writeFile(file("saved.dtt"), form.model().workingBlock());
    int step = 0;
    for (const auto &[action, flag] : GetParam().actions) {
        act(action);
        // Compared as text, so a failure prints "set" or "clear" next to the step number and
        // action.
        EXPECT_EQ(form.model().isModified() ? "set" : "clear", std::string(flag))
            << "after step " << step << ", " << action;
        ++step;
    }
}

// SavedTwice traced: delete sets the flag; save clears it; undo sets it, because the file now
// holds the state after the delete; the second save stores the start state; redo sets it; undo
// returns to the point just saved, so it is clear.
INSTANTIATE_TEST_SUITE_P(
    Saves, FlagTest,
    ::testing::Values(
        // Without saves each step's own rule holds both ways.
        FlagCase{"DeleteAndReset",
                 {{"delete", "set"},
                  {"undo", "clear"},
                  {"redo", "set"},
                  {"reset", "set"},
                  {"undo", "set"},
                  {"undo", "clear"},
                  {"reset", "clear"},
                  {"undo", "clear"},
                  {"redo", "clear"}}},
        // Saved after the step: the point before it differs from the file.
        FlagCase{"SavedAfterAStep",
                 {{"delete", "set"}, {"save", "clear"}, {"undo", "set"}, {"redo", "clear"}, {"undo", "set"}}},
        // Saved before the step: the point before it is what was saved.
        FlagCase{"SavedBeforeAStep",
                 {{"delete", "set"},
                  {"save", "clear"},
                  {"delete", "set"},
                  {"undo", "clear"},
                  {"undo", "set"},
                  {"redo", "clear"},
                  {"redo", "set"}}},
        // Saving at a point reached by Undo: every other point differs.
        FlagCase{"SavedAfterAnUndo",
                 {{"delete", "set"},
                  {"delete", "set"},
                  {"undo", "set"},
                  {"save", "clear"},
                  {"redo", "set"},
                  {"undo", "clear"},
                  {"undo", "set"},
                  {"redo", "clear"}}},
        FlagCase{"SavedTwice",
                 {{"delete", "set"},
                  {"save", "clear"},
                  {"undo", "set"},
                  {"save", "clear"},
                  {"redo", "set"},
                  {"undo", "clear"}}},
        // RESTART's prompt saves before the step: back there, nothing is
        // unsaved; answered No, the deletions are unsaved again.
        FlagCase{"RestartSavingAtThePrompt",
                 {{"delete", "set"}, {"restart, saving at the prompt", "clear"}, {"undo", "clear"}, {"redo", "clear"}}},
        FlagCase{"RestartAnsweredNo", {{"delete", "set"}, {"restart", "clear"}, {"undo", "set"}, {"redo", "clear"}}},
        FlagCase{"Open",
                 {{"delete", "set"},
                  {"open", "clear"},
                  {"undo", "set"},
                  {"redo", "clear"},
                  {"delete", "set"},
                  {"undo", "clear"}}}),
    [](const ::testing::TestParamInfo<FlagCase> &info) { return std::string(info.param.name); });

// A long random run of clicks, keys, steps, saves, opens, undos and redos:
// each Undo and Redo lands on the state recorded for it, each step is taken
// exactly when it should be, and the flag follows its rule.
TEST_F(HistoryTest, ALongRandomRunLandsOnTheRecordedStates)
{
    start(Base::Generated);
    const QString good = file("good.dtt");
    const QString bad = file("bad.dtt");
    // good.dtt holds the start state and counts as the first save, which is why saves begins at 1;
    // bad.dtt is one byte longer than a matrix set, so opening it is refused.
    ASSERT_TRUE(commands.SaveProjectFile(good));
    writeFile(bad, QByteArray(kMatrixSetBytes + 1, '\0'));

    struct Recorded {
        ScreeningForm::Snapshot before;
        ScreeningForm::Snapshot after;
    };
    // The reference: the steps, where the history stands among them, and how
    // each point was last left (its flag and the saves made by then).
    std::vector<Recorded> steps;
    // The number of steps currently done, mirroring the history's index.
    int at = 0;
    // One entry per point, from the start to after the last step: the flag when that point was
    // last left and the save count then. A point reached again is modified if it was left modified
    // or any save came since. For example, if a point is left clear with saves at 1 and one save
    // follows, coming back to it sets the flag because 2 > 1.
    std::vector<std::pair<bool, int>> left{{false, 0}};
    int saves = 1;

    // A fixed seed makes every run take the same random path.
    std::mt19937 random(20);
    // A uniform pick from 0 to n - 1.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const int deleteButtons[] = {IDC_DELETE_GOALS, IDC_DELETE_OBJECTIVES, IDC_DELETE_MEASURES, IDC_DELETE_CONDITIONS};
    const FormList deleteLists[] = {FormList::Goals, FormList::Objectives, FormList::Measures, FormList::Conditions};
    const int resetButtons[] = {IDC_RESET_OBJECTIVES, IDC_RESET_MEASURES, IDC_RESET_CONDITIONS};

    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        const ScreeningForm::Snapshot before = form.snapshot();
        const bool modified = form.model().isModified();
        bool shouldStep = false;
        // Kinds 0 to 2 are clicks (three in ten), 3 delete, 4 reset, 5 restart, 6 open, 7 save, 8
        // undo and 9 redo.
        const int kind = pick(10);
        if (kind <= 2) {
            const FormList l = static_cast<FormList>(pick(kFormListCount));
            if (form.list(l).GetCount() > 0)
                click(l, pick(form.list(l).GetCount()));
        } else if (kind == 3) {
            const int which = pick(4);
            const ListBox &box = form.list(deleteLists[which]);
            // A delete steps only with something selected, and Objectives (index 1) also needs at
            // least one goal.
            shouldStep = box.GetSelCount() > 0 && (which != 1 || form.list(FormList::Goals).GetCount() > 0);
            push(deleteButtons[which]);
        } else if (kind == 4) {
            shouldStep = true;
            // A reset always steps, even with nothing to bring back.
            push(resetButtons[pick(3)]);
        } else if (kind == 5) {
            // Restart is pushed in a quarter of these rounds; otherwise the round takes no step,
            // and the index check still runs.
            shouldStep = pick(4) == 0;
            if (shouldStep)
                push(IDC_RESTART);  // its question answered No
        } else if (kind == 6) {
            const bool valid = pick(3) != 0;
            shouldStep = valid;
            history.OpenProjectFile(valid ? good : bad);
        } else if (kind == 7) {
            if (pick(3) == 0) {
                ASSERT_TRUE(commands.SaveProjectFile(good));
                ++saves;
            }
        } else if (kind == 8) {
            if (at > 0) {
                // How the current point is left is recorded before undoing, so a later redo back
                // to it can check the flag.
                left[static_cast<std::size_t>(at)] = {modified, saves};
                --at;
                history.undo();
                EXPECT_TRUE(form.snapshot().lists == steps[static_cast<std::size_t>(at)].before.lists);
                EXPECT_TRUE(form.snapshot().work == steps[static_cast<std::size_t>(at)].before.work);
                EXPECT_EQ(form.snapshot().texts, steps[static_cast<std::size_t>(at)].before.texts);
                const auto [flag, savesThen] = left[static_cast<std::size_t>(at)];
                EXPECT_EQ(form.model().isModified(), flag || saves > savesThen);
            }
            continue;
        } else {
            // Redo runs only while there are steps ahead of the current point.
            if (at < static_cast<int>(steps.size())) {
                left[static_cast<std::size_t>(at)] = {modified, saves};
                history.redo();
                EXPECT_TRUE(form.snapshot().lists == steps[static_cast<std::size_t>(at)].after.lists);
                EXPECT_TRUE(form.snapshot().work == steps[static_cast<std::size_t>(at)].after.work);
                ++at;
                // Reads the entry of the point just reached, which was written when an undo left
                // it.
                const auto [flag, savesThen] = left[static_cast<std::size_t>(at)];
                EXPECT_EQ(form.model().isModified(), flag || saves > savesThen);
            }
            continue;
        }
        // The history must have moved by one exactly when the reference expects a step, and not at
        // all otherwise.
        ASSERT_EQ(history.stack().index(), at + (shouldStep ? 1 : 0)) << "kind " << kind;
        if (shouldStep) {
            // A new step drops every step ahead of the current point, as the history drops its
            // redo entries. The point being left gets its flag and save count. The new point gets
            // a placeholder, which is always overwritten by the next undo before anything reads
            // it.
            steps.erase(steps.begin() + at, steps.end());
            steps.push_back({before, form.snapshot()});
            left.resize(static_cast<std::size_t>(at) + 1);
            left.back() = {modified, saves};
            left.emplace_back(false, 0);
            ++at;
        }
    }
    // More than twenty steps must have been taken, so the undo, redo and flag checks ran over a
    // deep history.
    EXPECT_GT(steps.size(), 20u);
}

}  // namespace

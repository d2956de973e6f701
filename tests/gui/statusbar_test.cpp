// The status line keeps the project in sight: its file's name, a mark while
// there are unsaved changes, and the knowledge base's folder, after every
// kind of step and as a screen reader reads it.

#include "guitestfixture.h"

#include "accessibilityrecorder.h"
#include "mainframe.h"
#include "projectstatusbar.h"
#include "quendrelview.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

class StatusBarTest : public GuiTest
{
protected:
    void deleteFirstGoal()
    {
        form().list(FormList::Goals).SetSel(0, true);
        view()->button(IDC_DELETE_GOALS)->click();
    }
    void save(const char *name)
    {
        script.typeFileName(QString::fromLatin1(name));
        frame()->command(QStringLiteral("ID_FILE_SAVE"))->trigger();
    }
    void open(const char *name)
    {
        script.typeFileName(QString::fromLatin1(name));
        frame()->command(QStringLiteral("ID_FILE_OPEN"))->trigger();
    }
    void command(const char *name) { frame()->command(QString::fromLatin1(name))->trigger(); }

    // What the line shows and what a screen reader reads of it: the names of
    // the status bar's visible labels.
    QStringList shown() const
    {
        QStringList texts;
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(frame()->statusBar());
        EXPECT_EQ(bar->role(), QAccessible::StatusBar);
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface *child = bar->child(i);
            if (child->role() == QAccessible::StaticText && !child->state().invisible)
                texts << child->text(QAccessible::Name);
        }
        return texts;
    }
};

struct Step {
    const char *name;
    std::function<void()> act;
    const char *project;
    bool unsaved;
};

TEST_F(StatusBarTest, FollowsEveryKindOfStep)
{
    start();
    const QString knowledgeBase =
        QStringLiteral("Knowledge base: ") + QDir::toNativeSeparators(QDir(path(QStringLiteral("."))).absolutePath());
    writeFile(path(QStringLiteral("b.dtt")), form().model().workingBlock());

    const Step steps[] = {
        {"start", [] {}, "Not saved", false},
        {"Delete", [this] { deleteFirstGoal(); }, "Not saved", true},
        {"Save", [this] { save("a"); }, "a.dtt", false},
        // Back before the Delete: the project file saved since holds the form
        // after it, so the form differs from it.
        {"Undo", [this] { command("ID_EDIT_UNDO"); }, "Not saved", true},
        {"Redo", [this] { command("ID_EDIT_REDO"); }, "Not saved", false},
        {"Reset", [this] { view()->button(IDC_RESET_OBJECTIVES)->click(); }, "Not saved", false},
        {"Delete again", [this] { deleteFirstGoal(); }, "Not saved", true},
        {"Open", [this] { open("b"); }, "b.dtt", false},
        {"Undo the open", [this] { command("ID_EDIT_UNDO"); }, "Not saved", true},
        {"RESTART, not saving",
         [this] {
             script.no();
             view()->button(IDC_RESTART)->click();
         },
         "Not saved", false},
        {"Save over it", [this] { save("c.dtt"); }, "c.dtt", false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QStringList expected{QStringLiteral("Project: ") + QString::fromLatin1(step.project)};
        if (step.unsaved)
            expected << QStringLiteral("Unsaved changes");
        expected << knowledgeBase;
        EXPECT_EQ(shown(), expected);
        EXPECT_FALSE(script.answersLeft());
    }
    app().recentProjects().clear();
}

TEST_F(StatusBarTest, AScreenReaderReadsLongPathsWholeAndTheMarkWhenItShows)
{
    const QString deep = path(QStringLiteral("a folder with a long name, deeper, and deeper still, and on"));
    ASSERT_TRUE(QDir().mkpath(deep));
    smallKnowledgeBase().writeTo(deep);
    startAsIs({deep, std::nullopt});
    AccessibilityRecorder recorder;

    // Squeezed, the path is shortened on screen but read whole, and the
    // status line does not hold the window wide.
    frame()->resize(500, frame()->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(frame()->width(), 500);
    auto *label = frame()->statusBar()->findChild<QLabel *>(QStringLiteral("KnowledgeBase"));
    ASSERT_TRUE(label);
    const QString whole = QStringLiteral("Knowledge base: ") + QDir::toNativeSeparators(deep);
    EXPECT_GT(label->fontMetrics().horizontalAdvance(whole), label->width());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), whole);
    EXPECT_EQ(label->toolTip(), whole);

    QAccessibleInterface *mark = QAccessible::queryAccessibleInterface(
        frame()->statusBar()->findChild<QLabel *>(QStringLiteral("UnsavedChanges")));
    EXPECT_TRUE(mark->state().invisible);
    deleteFirstGoal();
    EXPECT_FALSE(mark->state().invisible);
    EXPECT_EQ(mark->text(QAccessible::Name), QStringLiteral("Unsaved changes"));
}

}  // namespace

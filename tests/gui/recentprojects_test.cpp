// Recent Projects: the list kept in the settings (order, limit, files gone,
// Clear Menu), the submenu that shows it, and every way a project enters it.
// The settings live in a folder of the test run's own (see main.cpp).

#include "guitestfixture.h"

#include "dropscript.h"

#include "formlistwidget.h"
#include "formview.h"
#include "mainwindow.h"
#include "messages.h"
#include "quendrelapplication.h"
#include "recentprojects.h"
#include "screeninghistory.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Every test here starts with the program's list empty and leaves it empty, because the
// constructor and the destructor both clear it, so one test's list never reaches the settings the
// next test reads.
class RecentProjectsTest : public GuiTest
{
protected:
    RecentProjectsTest() { RecentProjects().clear(); }
    ~RecentProjectsTest() override { RecentProjects().clear(); }

    // A project file in the test's folder.
    QString project(const QString &name)
    {
        // Writes a file of kMatrixSetBytes bytes, each 1, only when none exists yet, so asking
        // twice for the same name keeps the file and gives the same path.
        const QString file = path(name);
        if (!QFile::exists(file))
            writeFile(file, QByteArray(kMatrixSetBytes, '\1'));
        return file;
    }

    QMenu *recentMenu() const { return frame()->findChild<QMenu *>(QStringLiteral("RecentProjects")); }
    // The program's own list, which its menu follows.
    RecentProjects &recent() const { return app().recentProjects(); }
    // On a missing name the test records a failure but goes on, and the empty action returned
    // belongs to the menu, so callers can still trigger() it without a null pointer.
    QAction *item(const char *name) const
    {
        for (QAction *action : recentMenu()->actions()) {
            if (action->objectName() == QLatin1String(name))
                return action;
        }
        ADD_FAILURE() << "no item " << name;
        return new QAction(recentMenu());
    }

    // The submenu as it shows when opened: each item's text and tooltip.
    QStringList shown()
    {
        QMenu *menu = recentMenu();
        // The menu is popped up before its items are read, as the submenu is seen when opened, and
        // hidden again before returning, so each call opens it afresh.
        menu->popup(QPoint(0, 0));
        QStringList items;
        for (QAction *item : menu->actions()) {
            // One line per item: "-" for a separator, otherwise the text, then " @ " and the
            // tooltip only when the tooltip differs, then " (disabled)" for a disabled item.
            if (item->isSeparator())
                items << QStringLiteral("-");
            else
                items << item->text() +
                             (item->toolTip() == item->text() ? QString() : QStringLiteral(" @ ") + item->toolTip()) +
                             (item->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        }
        menu->hide();
        return items;
    }

    QString entry(const QString &name) const
    {
        // The line shown() gives for a project whose text is its file name and whose tooltip is
        // its full path in native separators.
        return name + QStringLiteral(" @ ") + QDir::toNativeSeparators(path(name));
    }
};

TEST_F(RecentProjectsTest, NewestFirstEachOnceUpToEight)
{
    RecentProjects recent;
    for (int i = 1; i <= 10; ++i)
        recent.add(project(QStringLiteral("p%1.dtt").arg(i)));
    // A path spelled another way is the same project.
    recent.add(path(QStringLiteral("sub/../p5.dtt")));
    // Ten adds keep the newest eight, p10 down to p3, and re-adding p5 moves it to the front
    // instead of adding a second copy, so the list is p5, p10, p9, p8, p7, p6, p4, p3.
    QStringList expected{path(QStringLiteral("p5.dtt"))};
    for (int i = 10; i >= 3; --i) {
        if (i != 5)
            expected << path(QStringLiteral("p%1.dtt").arg(i));
    }
    EXPECT_EQ(recent.paths(), expected);
    EXPECT_EQ(recent.paths().size(), RecentProjects::kMaximum);

    // Kept in the settings, for the next run.
    EXPECT_EQ(QSettings().value(QStringLiteral("recentProjects")).toStringList(), expected);
}

TEST_F(RecentProjectsTest, TheSubmenuShowsFileNamesWithTheirPathsDropsFilesGoneAndClears)
{
    start();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("-"), QStringLiteral("Clear Menu (disabled)")}));

    // The ampersand comes back doubled in the text, since a single & in a menu item's text marks a
    // mnemonic and && shows a literal one.
    recent().add(project(QStringLiteral("a & b.dtt")));
    recent().add(project(QStringLiteral("gone.dtt")));
    recent().add(project(QStringLiteral("c.dtt")));
    // Removed after it entered the list: opening the menu drops it, and the list itself then holds
    // two entries.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("gone.dtt"))));
    EXPECT_EQ(shown(), (QStringList{entry(QStringLiteral("c.dtt")),
                                    QStringLiteral("a && b.dtt @ ") +
                                        QDir::toNativeSeparators(path(QStringLiteral("a & b.dtt"))),
                                    QStringLiteral("-"), QStringLiteral("Clear Menu")}));
    EXPECT_EQ(recent().paths().size(), 2);

    item("ID_FILE_MRU_CLEAR")->trigger();
    EXPECT_TRUE(recent().paths().isEmpty());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("-"), QStringLiteral("Clear Menu (disabled)")}));
}

TEST_F(RecentProjectsTest, AnItemOpensItsProjectAsOpenProjectDoes)
{
    start();
    const QString first = project(QStringLiteral("first.dtt"));
    const QString refused = path(QStringLiteral("refused.dtt"));
    writeFile(refused, QByteArray("not a project"));
    recent().add(refused);
    recent().add(first);
    shown();

    item("ID_FILE_MRU_FILE1")->trigger();
    EXPECT_EQ(form().model().workingBlock(), QByteArray(kMatrixSetBytes, '\1'));
    // The undo text shows that the item's open went through the same undoable step as Open
    // Project, and the empty log shows no message came up.
    EXPECT_EQ(frame()->command(QStringLiteral("ID_EDIT_UNDO"))->text(), QStringLiteral("&Undo Open Project"));
    EXPECT_TRUE(script.log().isEmpty());

    const QByteArray before = form().model().workingBlock();
    item("ID_FILE_MRU_FILE2")->trigger();
    // A failed open shows the read-failure notice, leaves the form's matrices as they were, and
    // neither removes nor moves the refused file in the list.
    EXPECT_EQ(script.log(), QStringList{QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileReadFailed)});
    EXPECT_EQ(form().model().workingBlock(), before);
    EXPECT_EQ(recent().paths(), (QStringList{first, refused}));
}

// Open Project, Save Project, the prompts' saves, the command line and a drop
// all put their project first.
TEST_F(RecentProjectsTest, EveryProjectOpenedOrSavedEntersTheList)
{
    start();

    // The name is queued before the command asks for it, and the saved file gets the .dtt ending,
    // as saved.dtt below shows.
    script.typeFileName(QStringLiteral("saved"));
    frame()->command(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(recent().paths(), QStringList{path(QStringLiteral("saved.dtt"))});

    const QString opened = project(QStringLiteral("opened.dtt"));
    script.typeFileName(QStringLiteral("opened.dtt"));
    frame()->command(QStringLiteral("ID_FILE_OPEN"))->trigger();
    EXPECT_EQ(recent().paths().value(0), opened);

    const QString dropped = project(QStringLiteral("dropped.dtt"));
    EXPECT_TRUE(dropOnWindow(frame(), {QUrl::fromLocalFile(dropped)}));
    EXPECT_EQ(recent().paths().value(0), dropped);

    // A save at RESTART's prompt.
    QTest::mouseClick(listWidget(FormList::Goals)->viewport(), Qt::LeftButton, Qt::NoModifier,
                      listWidget(FormList::Goals)->itemRect(0).center());
    // Deleting a goal leaves the screening unsaved, so RESTART asks to save; the queued yes and
    // file name answer that prompt, and its file goes first.
    QTest::mouseClick(view()->button(IDC_DELETE_GOALS), Qt::LeftButton);
    script.yes();
    script.typeFileName(QStringLiteral("prompted"));
    QTest::mouseClick(view()->button(IDC_RESTART), Qt::LeftButton);
    EXPECT_EQ(recent().paths(),
              (QStringList{path(QStringLiteral("prompted.dtt")), dropped, opened, path(QStringLiteral("saved.dtt"))}));
}

}  // namespace

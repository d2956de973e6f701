// Pictures of the Edit menu and of the Recent Projects submenu for the
// documentation: menu_screenshots OUTDIR, started in the bundled knowledge
// base under a display (scripts/screenshot.sh runs it under Xvfb). The
// program starts as it always does, with the welcome dialog closed at once;
// the first goal is deleted so that Undo names a step, a few projects are
// made recent, and each menu is opened and the screen around it saved as
// OUTDIR/screenshot-edit-menu.png and OUTDIR/screenshot-recent-projects.png.
// With --window first, under a window manager, it saves the window instead:
// at 150 % as OUTDIR/screenshot-150.png, and maximised at 100 % as
// OUTDIR/screenshot-maximised.png.
// The settings and recovery records go to a folder of the run's own, never
// to the user's.

#include "continueatonce.h"
#include "desktophook.h"
#include "formtemplate.h"
#include "formview.h"
#include "formzoom.h"
#include "mainwindow.h"
#include "qtdesktop.h"
#include "quendrelapplication.h"
#include "recentprojects.h"
#include "welcomedialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The screen from the window's top-left corner to past the menus open over
// it.
bool saveAround(QWidget *window, const QList<QWidget *> &menus, const QString &path)
{
    QRect shown(window->mapToGlobal(QPoint(0, 0)), QSize(1, 1));
    for (QWidget *menu : menus)
        shown = shown.united(menu->geometry());
    shown.adjust(0, 0, 160, 100);
    shown = shown.intersected(window->screen()->geometry());
    const QPixmap picture = window->screen()->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height());
    return picture.save(path);
}

}  // namespace

int main(int argc, char **argv)
{
    const bool window = argc == 3 && std::strcmp(argv[1], "--window") == 0;
    if (argc != 2 && !window) {
        std::fputs("usage: menu_screenshots [--window] OUTDIR\n", stderr);
        return 2;
    }
    const QString out = QFile::decodeName(argv[argc - 1]);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // So do the recovery records.
    qputenv("XDG_DATA_HOME", QFile::encodeName(settings.path()));

    QApplication application(argc, argv);
    QuendrelApplication::describeApplication();
    ContinueAtOnce hook("menu_screenshots");
    QtDesktop::setHook(&hook);
    QuendrelApplication quendrel;
    quendrel.InitInstance();
    MainWindow *frame = quendrel.mainWindow();

    if (window) {
        // A projector's zoom, as the window takes it; then the largest window.
        frame->zoom()->setPercent(150);
        if (!QTest::qWaitForWindowExposed(frame))
            return 1;
        QTest::qWait(1500);
        bool saved = frame->grab().save(QDir(out).filePath(QStringLiteral("screenshot-150.png")));
        frame->zoom()->setPercent(100);
        frame->showMaximized();
        QTest::qWait(1500);
        saved &= frame->isMaximized();
        saved &= frame->screen()->grabWindow(0).save(QDir(out).filePath(QStringLiteral("screenshot-maximised.png")));
        QtDesktop::setHook(nullptr);
        return saved ? 0 : 1;
    }

    QTemporaryDir projects;
    for (const char *name : {"Statewide plan 2024.dtt", "Bridges, district 3.dtt", "Pavement contracts.dtt"}) {
        const QString path = QDir(projects.path()).filePath(QString::fromUtf8(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kMatrixSetBytes, '\0')) != kMatrixSetBytes)
            return 1;
        file.close();
        quendrel.recentProjects().add(path);
    }

    quendrel.form().UserClick(FormList::Goals, 0);
    frame->view()->button(IDC_DELETE_GOALS)->click();
    frame->activateWindow();
    if (!QTest::qWaitForWindowExposed(frame))
        return 1;
    QTest::qWait(300);

    bool saved = true;
    auto *edit = frame->findChild<QMenu *>(QStringLiteral("Edit"));
    frame->menuBar()->setActiveAction(edit->menuAction());
    QTest::qWait(500);
    saved &= saveAround(frame, {edit}, QDir(out).filePath(QStringLiteral("screenshot-edit-menu.png")));
    edit->hide();
    QTest::qWait(200);

    auto *project = frame->findChild<QMenu *>(QStringLiteral("Project"));
    auto *recent = frame->findChild<QMenu *>(QStringLiteral("RecentProjects"));
    frame->menuBar()->setActiveAction(project->menuAction());
    QTest::qWait(300);
    project->setActiveAction(recent->menuAction());
    QTest::keyClick(project, Qt::Key_Right);
    QTest::qWait(500);
    saved &= recent->isVisible();
    saved &= saveAround(frame, {project, recent}, QDir(out).filePath(QStringLiteral("screenshot-recent-projects.png")));
    QtDesktop::setHook(nullptr);
    return saved ? 0 : 1;
}

// Pictures of the "Why?" window beside the form for the documentation:
// why_screenshots OUTDIR, started in the bundled knowledge base under a
// display with a window manager (scripts/screenshot.sh runs it under Xvfb
// with openbox). The program starts as it always does, with the welcome
// dialog closed at once; the goals that reach one strategy are deleted, the
// main window is put at the left of the screen and the window beside it, and the whole screen is saved
// with a suggested strategy shown (OUTDIR/screenshot-why-suggested.png) and
// with one that dropped out (OUTDIR/screenshot-why-not-suggested.png). The
// settings go to a folder of the run's own, never to the user's.

#include "continueatonce.h"
#include "desktophook.h"
#include "formtemplate.h"
#include "formview.h"
#include "mainwindow.h"
#include "qtdesktop.h"
#include "quendrelapplication.h"
#include "reports/suggestionexplanation.h"
#include "welcomedialog.h"
#include "whywindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

bool saveScreen(QWidget *window, const QString &path)
{
    QTest::qWait(500);
    return window->screen()->grabWindow(0).save(path);
}

// The first strategy, in catalogue order, that is or is not suggested.
int firstStrategy(const ScreeningModel &model, bool suggested)
{
    const SuggestionExplanation explanation(model);
    for (const SuggestionExplanation::Strategy &s : explanation.strategies()) {
        if (s.suggested == suggested)
            return s.index;
    }
    return -1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: why_screenshots OUTDIR\n", stderr);
        return 2;
    }
    const QString out = QFile::decodeName(argv[1]);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    QApplication application(argc, argv);
    QuendrelApplication::describeApplication();
    ContinueAtOnce hook("why_screenshots");
    QtDesktop::setHook(&hook);
    QuendrelApplication quendrel;
    quendrel.InitInstance();
    MainWindow *frame = quendrel.mainWindow();
    frame->move(0, 0);

    // The goals of the strategy that the fewest goals reach go: it drops out.
    std::set<int> goals;
    {
        const SuggestionExplanation explanation(quendrel.form().model());
        for (const SuggestionExplanation::Strategy &s : explanation.strategies()) {
            std::set<int> reaching;
            for (const SuggestionExplanation::Path &path : s.paths)
                reaching.insert(path.goal);
            if (!reaching.empty() && (goals.empty() || reaching.size() < goals.size()))
                goals = reaching;
        }
    }
    const ListBox &goalList = quendrel.form().list(FormList::Goals);
    for (int goal : goals)
        quendrel.form().UserClick(FormList::Goals,
                                  goalList.FindString(0, quendrel.form().model().name(Catalogue::Goals, goal)));
    frame->view()->button(IDC_DELETE_GOALS)->click();
    frame->activateWindow();
    if (!QTest::qWaitForWindowExposed(frame))
        return 1;

    frame->command(QStringLiteral("ID_VIEW_WHY"))->trigger();
    WhyWindow *why = frame->whyWindow();
    const QRect available = frame->screen()->availableGeometry();
    QTest::qWait(300);
    const int left = frame->frameGeometry().right() + 1;
    const int frameWidth = why->frameGeometry().width() - why->width();
    const int frameHeight = why->frameGeometry().height() - why->height();
    why->move(left, 0);
    why->resize(available.right() + 1 - left - frameWidth, available.height() - frameHeight);
    if (!QTest::qWaitForWindowExposed(why))
        return 1;

    bool saved = true;
    why->showStrategy(firstStrategy(quendrel.form().model(), true));
    saved &= saveScreen(frame, QDir(out).filePath(QStringLiteral("screenshot-why-suggested.png")));
    why->showStrategy(firstStrategy(quendrel.form().model(), false));
    saved &= saveScreen(frame, QDir(out).filePath(QStringLiteral("screenshot-why-not-suggested.png")));
    QtDesktop::setHook(nullptr);
    return saved ? 0 : 1;
}

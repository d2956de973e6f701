#include "recentprojectsmenu.h"

#include "recentprojects.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <utility>

RecentProjectsMenu::RecentProjectsMenu(RecentProjects &recent, Open open, QWidget *parent)
    : QMenu(tr("Recent Projects"), parent), m_recent(recent), m_open(std::move(open))
{
    setObjectName(QStringLiteral("RecentProjects"));
    menuAction()->setObjectName(QStringLiteral("ID_FILE_MRU"));
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, &m_recent, &RecentProjects::dropMissing);
    connect(&m_recent, &RecentProjects::changed, this, &RecentProjectsMenu::rebuild);
    rebuild();
}

void RecentProjectsMenu::rebuild()
{
    // The item that opened a project or cleared the menu may be the one
    // calling: its end comes once it has returned.
    for (QAction *old : actions()) {
        removeAction(old);
        old->deleteLater();
    }
    const QStringList paths = m_recent.paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths[i];
        // An ampersand in a file name is shown, not taken for a mnemonic.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = addAction(name);
        item->setObjectName(QStringLiteral("ID_FILE_MRU_FILE%1").arg(i + 1));
        const QString shown = QDir::toNativeSeparators(path);
        item->setToolTip(shown);
        // Read out where the tooltip is not seen.
        item->setStatusTip(shown);
        connect(item, &QAction::triggered, this, [this, path] { m_open(path); });
    }
    addSeparator();
    QAction *clearMenu = addAction(tr("Clear Menu"));
    clearMenu->setObjectName(QStringLiteral("ID_FILE_MRU_CLEAR"));
    clearMenu->setEnabled(!paths.isEmpty());
    connect(clearMenu, &QAction::triggered, &m_recent, &RecentProjects::clear);
}

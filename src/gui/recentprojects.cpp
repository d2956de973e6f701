#include "recentprojects.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("recentProjects");

// One spelling per file, so that a project opened twice is listed once.
QString normalized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

RecentProjects::RecentProjects(QObject *parent) : QObject(parent)
{
}

QStringList RecentProjects::paths() const
{
    // Read each time: another run of the program may have added to them.
    QStringList paths = QSettings().value(kKey).toStringList();
    paths.removeAll(QString());
    return paths.mid(0, kMaximum);
}

void RecentProjects::add(const QString &path)
{
    const QString added = normalized(path);
    const QStringList before = paths();
    QStringList after = before;
    after.removeAll(added);
    after.prepend(added);
    after = after.mid(0, kMaximum);
    // The project already first: no settings file to write and sync while
    // the window waits.
    if (after != before)
        store(after);
}

void RecentProjects::dropMissing()
{
    const QStringList before = paths();
    QStringList kept;
    for (const QString &path : before) {
        if (QFileInfo(path).isFile())
            kept << path;
    }
    if (kept != before)
        store(kept);
}

void RecentProjects::clear()
{
    store({});
}

void RecentProjects::store(const QStringList &paths)
{
    QSettings settings;
    if (paths.isEmpty())
        settings.remove(kKey);
    else
        settings.setValue(kKey, paths);
    emit changed();
}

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
    QStringList paths = this->paths();
    paths.removeAll(added);
    paths.prepend(added);
    store(paths.mid(0, kMaximum));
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

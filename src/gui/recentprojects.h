#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The projects opened or saved last, newest first, as full paths: kept in
// the user's settings of the application (QSettings under its organisation
// and name), so that every run and every window shares them.
class RecentProjects : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximum = 8;

    explicit RecentProjects(QObject *parent = nullptr);

    QStringList paths() const;
    // Puts the project first, once; the oldest beyond the maximum go.
    void add(const QString &path);
    // Drops the projects whose files no longer exist.
    void dropMissing();
    void clear();

signals:
    void changed();

private:
    void store(const QStringList &paths);
};

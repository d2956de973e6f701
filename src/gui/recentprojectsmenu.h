#pragma once

#include <QMenu>

#include <functional>

class RecentProjects;

// "Recent Projects" in the Project menu: one item per recent project, shown
// by its file name with the full path in its tooltip, then "Clear Menu".
// Projects whose files are gone are dropped each time the menu opens.
class RecentProjectsMenu : public QMenu
{
    Q_OBJECT

public:
    using Open = std::function<void(const QString &path)>;

    RecentProjectsMenu(RecentProjects &recent, Open open, QWidget *parent = nullptr);

private:
    void rebuild();

    RecentProjects &m_recent;
    Open m_open;
};

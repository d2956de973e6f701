#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// Lets a project file be dropped on a window: a drag that carries exactly one
// local file named *.dtt is taken, anything else is refused, and the file is
// opened once the drop has ended (the open may ask or tell something, which
// must not hold up the program the file came from).
class ProjectDrop : public QObject
{
    Q_OBJECT

public:
    using Open = std::function<void(const QString &path)>;

    ProjectDrop(QWidget *window, Open open);

    // The project file a drag carries, if it carries one and nothing else.
    static std::optional<QString> projectIn(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    Open m_open;
};

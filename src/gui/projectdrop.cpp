/*
 * Lets a window take a dropped project file. The constructor turns on drops and installs this
 * object, a child of the window, as the window's event filter. For enter, move and drop alike,
 * projectIn decides whether the drag carries exactly one local file with the project extension. An
 * accepted drop calls the open callback later, from the event loop.
 */
#include "projectdrop.h"

#include "formats/projectfile.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

ProjectDrop::ProjectDrop(QWidget *window, Open open) : QObject(window), m_window(window), m_open(std::move(open))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

std::optional<QString> ProjectDrop::projectIn(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    const QString extension = ProjectFile::dialogSpec().defaultExtension;
    // Only the suffix after the last dot counts, compared without case.
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return path;
}

bool ProjectDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (projectIn(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true keeps the window itself from handling the drag events, whether accepted
        // or refused.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<QString> path = projectIn(drop->mimeData());
        if (!path) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Queued so the drop completes and the program the drag came from is released before the
        // open asks anything; the path is copied into the lambda because the event is gone by
        // then.
        QMetaObject::invokeMethod(
            this,
            [this, project = *path] {
                m_window->activateWindow();
                m_open(project);
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

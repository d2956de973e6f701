#include "applicationicon.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>

#include <map>

namespace {

// The icon's pictures, read only when a picture of the icon is first asked
// for: a window that never shows its icon (offscreen) reads none. Each is
// read as what it is, a PNG picture, so that Qt does not try every image
// plugin on it.
class IconPictures : public QIconEngine
{
public:
    explicit IconPictures(std::map<int, QString> paths) : m_paths(std::move(paths)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        pictures().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures().actualSize(size, mode, state);
    }

    // The sizes are known from the pictures' names, without reading them.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const auto &[size, path] : m_paths)
                sizes.append(QSize(size, size));
        }
        return sizes;
    }

    bool isNull() override { return m_paths.empty(); }
    QString key() const override { return QStringLiteral("IconPictures"); }
    QIconEngine *clone() const override { return new IconPictures(m_paths); }

private:
    const QIcon &pictures()
    {
        if (m_pictures.isNull()) {
            for (const auto &[size, path] : m_paths) {
                QImageReader reader(path, "png");
                reader.setAutoDetectImageFormat(false);
                const QImage picture = reader.read();
                if (!picture.isNull())
                    m_pictures.addPixmap(QPixmap::fromImage(picture));
            }
        }
        return m_pictures;
    }

    std::map<int, QString> m_paths;
    QIcon m_pictures;
};

}  // namespace

QIcon applicationIcon()
{
    // One picture per size, drawn from the scalable picture at build time and
    // kept in a folder named by its size ("48x48"); Qt picks the nearest size
    // for each use.
    std::map<int, QString> paths;
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        const QString path = pictures.next();
        const int size = QFileInfo(path).dir().dirName().section(QLatin1Char('x'), 0, 0).toInt();
        if (size > 0)
            paths[size] = path;
    }
    return QIcon(new IconPictures(std::move(paths)));
}

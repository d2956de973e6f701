#include "applicationicon.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>

#include <iterator>
#include <map>

namespace {

constexpr int kLargestWindowIcon = 128;

// The icon's pictures, each read only when a size that it serves is first
// asked for: a window that never shows its icon (offscreen) reads none. Each
// is read as what it is, a PNG picture, so that Qt does not try every image
// plugin on it.
class IconPictures : public QIconEngine
{
public:
    explicit IconPictures(std::map<int, QString> paths) : m_paths(std::move(paths)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        pictureFor(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictureFor(size).pixmap(size, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictureFor(size).actualSize(size, mode, state);
    }

    // What a window hands the desktop (which reads every one of them): the
    // sizes up to 128 pixels, known from the pictures' names without reading
    // them. Larger ones the desktop takes from the installed icon theme.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const auto &[size, path] : m_paths) {
                if (size <= kLargestWindowIcon)
                    sizes.append(QSize(size, size));
            }
        }
        return sizes;
    }

    bool isNull() override { return m_paths.empty(); }
    QString key() const override { return QStringLiteral("IconPictures"); }
    QIconEngine *clone() const override { return new IconPictures(m_paths); }

private:
    // The picture that Qt would pick of them all for this size (the smallest
    // that covers its area, else the largest), as an icon of its own that
    // scales it and makes its other modes as that icon of them all would.
    const QIcon &pictureFor(const QSize &size)
    {
        static const QIcon none;
        if (m_paths.empty())
            return none;
        const qint64 area = qint64(size.width()) * size.height();
        auto chosen = std::prev(m_paths.end());
        for (auto it = m_paths.begin(); it != m_paths.end(); ++it) {
            if (qint64(it->first) * it->first >= area) {
                chosen = it;
                break;
            }
        }
        QIcon &picture = m_pictures[chosen->first];
        if (picture.isNull()) {
            QImageReader reader(chosen->second, "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (!image.isNull())
                picture.addPixmap(QPixmap::fromImage(image));
        }
        return picture;
    }

    std::map<int, QString> m_paths;
    std::map<int, QIcon> m_pictures;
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

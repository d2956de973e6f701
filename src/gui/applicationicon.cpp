#include "applicationicon.h"

#include <QDirIterator>
#include <QFileInfo>

QIcon applicationIcon()
{
    // One picture per size, drawn from the scalable picture at build time and
    // kept in a folder named by its size ("48x48"), so that none is read
    // before it is drawn; Qt picks the nearest size for each use.
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        const QString path = pictures.next();
        const int size = QFileInfo(path).dir().dirName().section(QLatin1Char('x'), 0, 0).toInt();
        icon.addFile(path, QSize(size, size));
    }
    return icon;
}

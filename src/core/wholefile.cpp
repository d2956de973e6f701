#include "wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A small block only reaches the write buffer; the flush is where a full
    // disk shows. commit() flushes too but does not fail on it (Qt 6.4), so
    // a short file would replace the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // When the commit fails the temporary file is removed and the old one
    // stays.
    return file.commit();
}

std::optional<QByteArray> ReadFileHead(const QString &path, qint64 maxBytes)
{
    // Only a regular file: opening a pipe or a device could wait forever.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    qint64 filled = 0;
    // A pipe or a device may hand out its bytes in pieces.
    while (filled < maxBytes) {
        const qint64 got = file.read(bytes.data() + filled, maxBytes - filled);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

#include "io/durablefile.h"

#include <QSaveFile>

bool WriteFileDurably(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A small block only reaches the write buffer; the flush is where a full
    // disk shows, and commit() does not fail on it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

#include "io/regularfile.h"

#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr qint64 kFirstReadBytes = 64 * 1024;
}

bool OpenRegularFile(QFile &file)
{
    // Looked at first, so that a device is not even opened (opening some has
    // side effects).
    if (!QFileInfo(file.fileName()).isFile())
        return false;
#ifdef Q_OS_UNIX
    // Opened without blocking and looked at again through the open file: a
    // pipe put in the file's place meanwhile would otherwise wait for a
    // writer forever.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
    return file.open(QIODevice::ReadOnly);
#endif
}

std::optional<QByteArray> ReadFileHead(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!OpenRegularFile(file))
        return std::nullopt;
    // Room for the file as large as it says it is, and one byte more to see
    // its end; it grows should the file turn out longer.
    QByteArray bytes;
    qint64 room = std::min(maxBytes, std::max(file.size() + 1, kFirstReadBytes));
    qint64 filled = 0;
    for (;;) {
        bytes.resize(room);
        // A read may hand out fewer bytes than asked for.
        while (filled < room) {
            const qint64 got = file.read(bytes.data() + filled, room - filled);
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
            filled += got;
        }
        if (filled < room || room == maxBytes)
            break;
        room = std::min(maxBytes, 2 * room);
    }
    bytes.truncate(filled);
    return bytes;
}

#include "io/durablefile.h"

#include "io/temporarynames.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinksFollowed = 40;
// One write call is kept below what every system accepts at once.
constexpr qint64 kMostBytesPerWrite = 1 << 30;

// A file descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // False when the system reports a failed write at the close.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool syncData(int fd)
{
#ifdef Q_OS_MACOS
    return ::fsync(fd) == 0;
#else
    return ::fdatasync(fd) == 0;
#endif
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(std::min(left, kMostBytesPerWrite)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// What the path names once its symbolic links are followed.
struct Target {
    enum Kind { Missing, Regular, Other } kind;
    QByteArray path;  // for a new or regular file, the file itself
    mode_t mode = 0;
};

// The end of a chain of links that ends nowhere: where the new file goes.
std::optional<QByteArray> danglingEnd(QByteArray path)
{
    for (int hops = 0; hops < kMostLinksFollowed; ++hops) {
        struct stat status = {};
        if (::lstat(path.constData(), &status) != 0)
            return errno == ENOENT ? std::optional<QByteArray>(path) : std::nullopt;
        if (!S_ISLNK(status.st_mode))
            return std::nullopt;  // it appeared meanwhile
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (length <= 0 || length >= link.size())
            return std::nullopt;
        link.truncate(length);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return std::nullopt;
}

std::optional<Target> resolve(const QByteArray &path)
{
    struct stat status = {};
    if (::stat(path.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return std::nullopt;
        if (!S_ISREG(status.st_mode))
            return Target{Target::Other, path};
        char *real = ::realpath(path.constData(), nullptr);
        if (!real)
            return std::nullopt;
        Target target{Target::Regular, QByteArray(real), status.st_mode};
        ::free(real);
        // A file that has no name of its own any more (deleted while open,
        // or made in memory) has nothing to be renamed over.
        struct stat byRealName = {};
        if (::stat(target.path.constData(), &byRealName) != 0 || byRealName.st_dev != status.st_dev ||
            byRealName.st_ino != status.st_ino)
            return std::nullopt;
        return target;
    }
    // A loop of links, a folder that cannot be searched: refused.
    if (errno != ENOENT)
        return std::nullopt;
    const std::optional<QByteArray> end = danglingEnd(path);
    if (!end)
        return std::nullopt;
    return Target{Target::Missing, *end};
}

bool sameFile(int folder, const char *name, int fd)
{
    struct stat byName = {};
    struct stat open = {};
    return ::fstatat(folder, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

// A write in progress holds a lock on its temporary file; one that nobody
// holds was left by a write that was killed.
void removeStaleTemporaries(int folder, const QByteArray &prefix)
{
    const int listing = ::dup(folder);
    if (listing < 0)
        return;
    DIR *entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        const char *name = entry->d_name;
        if (std::strlen(name) != static_cast<size_t>(TemporaryNames::kLength) ||
            std::strncmp(name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0)
            continue;
        int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            fd = ::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const Descriptor candidate(fd);
        struct stat status = {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            sameFile(folder, name, fd))
            ::unlinkat(folder, name, 0);
    }
    ::closedir(entries);
}

// Creates and locks a new temporary file in the folder; its name goes to
// `name`.
int createTemporary(int folder, const QByteArray &prefix, QByteArray &name)
{
    for (int attempt = 0; attempt < TemporaryNames::kAttempts; ++attempt) {
        name = TemporaryNames::withRandomEnd(prefix);
        const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Locked at once. Another write may have found it unlocked in the
        // moment before and removed it: then the name is checked again and
        // a new one taken. A file system without locks still gets its file.
        const bool heldElsewhere = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!heldElsewhere && sameFile(folder, name.constData(), fd))
            return fd;
        ::close(fd);
    }
    return -1;
}

bool writeDirectly(const QByteArray &path, const QByteArray &bytes)
{
    // Without blocking, so that a pipe nobody reads is refused at once.
    Descriptor file(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status = {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return false;
    if (::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0 || !writeAll(file.get(), bytes))
        return false;
    // A pipe or a terminal has nothing to sync; a disk does.
    if (!syncData(file.get()) && errno != EINVAL && errno != ENOTSUP)
        return false;
    return file.close();
}

bool replace(const Target &target, const QByteArray &bytes)
{
    const QByteArray name = nameOf(target.path);
    if (name.isEmpty())
        return false;
    // A file its owner made read-only is not replaced behind their back.
    if (target.kind == Target::Regular && ::access(target.path.constData(), W_OK) != 0)
        return false;
    // Opened before anything is written, so that a folder that cannot be
    // synced stops the write while the old file is still there.
    const Descriptor folder(::open(folderOf(target.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return false;
    const QByteArray prefix = TemporaryNames::prefixFor(name);
    removeStaleTemporaries(folder.get(), prefix);

    QByteArray temporaryName;
    Descriptor temporary(createTemporary(folder.get(), prefix, temporaryName));
    if (!temporary.valid())
        return false;
    if (target.kind == Target::Regular)
        ::fchmod(temporary.get(), target.mode & 07777);
    // The lock is held until the rename is done.
    if (!writeAll(temporary.get(), bytes) || !syncData(temporary.get()) ||
        ::renameat(folder.get(), temporaryName.constData(), folder.get(), name.constData()) != 0) {
        ::unlinkat(folder.get(), temporaryName.constData(), 0);
        return false;
    }
    const bool closed = temporary.close();
    const bool folderSynced = ::fsync(folder.get()) == 0 || errno == EINVAL || errno == ENOTSUP;
    return closed && folderSynced;
}

// A file size limit makes a write fail like a full disk while this lives,
// instead of killing the program with its unsaved work.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_restore = ::sigaction(SIGXFSZ, &ignore, &m_saved) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (m_restore)
            ::sigaction(SIGXFSZ, &m_saved, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
    FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;

private:
    struct sigaction m_saved = {};
    bool m_restore = false;
};

}  // namespace

bool WriteFileDurably(const QString &path, const QByteArray &bytes)
{
    const FileSizeSignalIgnored sizeLimitFailsTheWrite;
    const std::optional<Target> target = resolve(QFile::encodeName(path));
    if (!target)
        return false;
    if (target->kind == Target::Other)
        return writeDirectly(target->path, bytes);
    return replace(*target, bytes);
}

void RemoveAbandonedTemporaries(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const QByteArray name = nameOf(bytes);
    const Descriptor folder(::open(folderOf(bytes).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!name.isEmpty() && folder.valid())
        removeStaleTemporaries(folder.get(), TemporaryNames::prefixFor(name));
}

#include "io/durablefile.h"

#include "io/temporarynames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <string>

#include <windows.h>

// Windows has no symbolic links in the way of users' documents, and a file
// held open by another program cannot be replaced: the replacement is
// refused then, and the old file stays. The temporary file is opened for
// this write alone, so another write to the same target cannot take it for
// one left behind while the bytes go in.

namespace {

// One WriteFile call takes at most a DWORD's worth; a smaller block is kept.
constexpr qint64 kMostBytesPerWrite = 1 << 30;

// A handle closed when it goes out of scope.
class Handle
{
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(Handle &&other) noexcept : m_handle(other.m_handle) { other.m_handle = INVALID_HANDLE_VALUE; }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    Handle &operator=(Handle &&) = delete;

    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool close()
    {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
    }

private:
    HANDLE m_handle;
};

// The path as the wide-character calls take it; a long one on a drive gets
// the prefix that lifts the limit of MAX_PATH characters.
std::wstring wide(const QString &path)
{
    QString native = QDir::toNativeSeparators(path);
    if (native.size() >= MAX_PATH - TemporaryNames::kLength) {
        const QString absolute = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        if (absolute.size() > 2 && absolute.at(1) == QLatin1Char(':'))
            native = QStringLiteral("\\\\?\\") + absolute;
    }
    return native.toStdWString();
}

bool writeAll(HANDLE file, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min(left, kMostBytesPerWrite));
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// The tag is made from the name's UTF-16 code units, each low byte first.
QString temporaryPrefixFor(const QString &name)
{
    QByteArray units;
    units.reserve(name.size() * 2);
    for (const QChar c : name) {
        units.append(static_cast<char>(c.unicode() & 0xFF));
        units.append(static_cast<char>(c.unicode() >> 8));
    }
    return QString::fromLatin1(TemporaryNames::prefixFor(units));
}

// A temporary file of an earlier write that was killed: one that a write in
// progress holds open cannot be deleted, and stays.
void removeStaleTemporaries(const QString &folder, const QString &prefix)
{
    // Listed without a name filter: Qt matches one with a regular expression,
    // whose per-thread state MinGW's run time frees unsafely when a thread
    // other than the main one ends (the recovery records' writer is one).
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &name : names) {
        if (name.startsWith(prefix) && name.size() == prefix.size() + TemporaryNames::kRandomCharacters)
            DeleteFileW(wide(folder + QLatin1Char('/') + name).c_str());
    }
}

// Creates a new temporary file in the folder, open for this write alone.
Handle createTemporary(const QString &folder, const QString &prefix, QString &path)
{
    for (int attempt = 0; attempt < TemporaryNames::kAttempts; ++attempt) {
        path = folder + QLatin1Char('/') + QString::fromLatin1(TemporaryNames::withRandomEnd(prefix.toLatin1()));
        Handle file(
            CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid())
            return file;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return Handle();
    }
    return Handle();
}

// A console, a printer port, NUL or a pipe is written to directly, as a
// command prompt's redirection would; it has no disk to sync.
bool writeDirectly(HANDLE device, const QByteArray &bytes)
{
    return writeAll(device, bytes);
}

bool replace(const QString &target, const QByteArray &bytes)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    if (name.isEmpty())
        return false;
    const QString prefix = temporaryPrefixFor(name);
    removeStaleTemporaries(folder, prefix);

    QString temporaryPath;
    Handle temporary = createTemporary(folder, prefix, temporaryPath);
    if (!temporary.valid())
        return false;
    const std::wstring temporaryName = wide(temporaryPath);
    // FlushFileBuffers is where a full disk or a lost network share shows
    // when the writes only reached the cache.
    const bool written = writeAll(temporary.get(), bytes) && FlushFileBuffers(temporary.get());
    const bool closed = temporary.close();
    if (!written || !closed ||
        !MoveFileExW(temporaryName.c_str(), wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporaryName.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteFileDurably(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    const std::wstring target = wide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // A folder, and a file its owner made read-only, are not replaced.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    {
        // Opened as the replacement will need it: a file that another
        // program holds without letting others write it is refused here,
        // before anything is written. Closed again before the replacement.
        Handle existing(CreateFileW(target.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (existing.valid() && GetFileType(existing.get()) != FILE_TYPE_DISK)
            return writeDirectly(existing.get(), bytes);
        if (!existing.valid() && attributes != INVALID_FILE_ATTRIBUTES)
            return false;
    }
    return replace(path, bytes);
}

void RemoveAbandonedTemporaries(const QString &path)
{
    const QFileInfo info(path);
    if (!info.fileName().isEmpty())
        removeStaleTemporaries(info.absolutePath(), temporaryPrefixFor(info.fileName()));
}

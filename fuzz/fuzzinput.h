#pragma once
// Shared by the fuzz targets: the readers take a path, so each input becomes
// a file; one that lives in memory only, so that no input is left behind.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#else
#include <QTemporaryFile>
#include <memory>
#endif

class FuzzInputFile
{
public:
    FuzzInputFile(const uint8_t *data, size_t size)
    {
#ifdef __linux__
        m_fd = ::memfd_create("quendrel-fuzz-input", MFD_CLOEXEC);
        size_t written = 0;
        while (m_fd >= 0 && written < size) {
            const ssize_t got = ::write(m_fd, data + written, size - written);
            if (got <= 0)
                break;
            written += static_cast<size_t>(got);
        }
        m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
#else
        m_file = std::make_unique<QTemporaryFile>();
        if (m_file->open()) {
            m_file->write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
            m_file->flush();
        }
        m_path = m_file->fileName();
#endif
    }
    ~FuzzInputFile()
    {
#ifdef __linux__
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    FuzzInputFile(const FuzzInputFile &) = delete;
    FuzzInputFile &operator=(const FuzzInputFile &) = delete;

    const QString &path() const
    {
        return m_path;
    }

private:
    QString m_path;
#ifdef __linux__
    int m_fd = -1;
#else
    std::unique_ptr<QTemporaryFile> m_file;
#endif
};

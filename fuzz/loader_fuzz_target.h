#pragma once
// Shared by the loader fuzz targets: the loaders read files by path, so each
// input is written to a scratch file first.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

inline QString writeScratchFile(const char *name, const uint8_t *data, size_t size)
{
    static const QString path = QDir::temp().filePath(
        QStringLiteral("quendrel-fuzz-%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    return path;
}

/*
 * Reads a bitmap into an image, refusing files over 64 MiB and files shorter than the size their
 * header declares, and decodes them only as BMP.
 */
#include "logobitmap.h"

#include "io/regularfile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace {

// Far beyond any picture the welcome dialog can show.
constexpr qint64 kLargestLogoBytes = 64 * 1024 * 1024;
// The file's size stands in the header's bytes 2 to 5.
constexpr int kSizeFieldOffset = 2;
constexpr int kSizeFieldEnd = 6;

}  // namespace

QImage ReadLogoBitmap(const QString &path)
{
    // Asking for one byte more than the limit tells a file of exactly 64 MiB from a larger one.
    const std::optional<QByteArray> read = ReadFileHead(path, kLargestLogoBytes + 1);
    if (!read || read->size() > kLargestLogoBytes)
        return QImage();
    QByteArray bytes = *read;
    if (bytes.size() < kSizeFieldEnd)
        return QImage();
    const quint32 declaredSize = qFromLittleEndian<quint32>(bytes.constData() + kSizeFieldOffset);
    // A header claiming 1000 bytes in a 900-byte file is refused.
    if (static_cast<quint64>(bytes.size()) < declaredSize)
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

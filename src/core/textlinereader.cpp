#include "textlinereader.h"

#include <QFileInfo>

#include <algorithm>

namespace {
constexpr qint64 kChunkBytes = 64 * 1024;
}

TextLineReader::TextLineReader(const QString &path) : m_file(path) {}

bool TextLineReader::open()
{
    // Only a regular file: opening a pipe or a device could wait forever.
    return QFileInfo(m_file).isFile() && m_file.open(QIODevice::ReadOnly);
}

bool TextLineReader::fill(int count)
{
    while (m_buffer.size() - m_pos < count && !m_atEnd) {
        if (m_pos > 0) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        const QByteArray chunk = m_file.read(kChunkBytes);
        if (chunk.isEmpty()) {
            if (m_file.error() != QFileDevice::NoError)
                return false;
            m_atEnd = true;
        }
        m_buffer.append(chunk);
    }
    return true;
}

bool TextLineReader::readLine(int bufferSize, QString &line)
{
    line.clear();
    int room = bufferSize - 1;
    while (room > 0) {
        // One byte more than the room, so that a carriage return in the last
        // place can see whether a line feed follows it.
        if (!fill(room + 1))
            return false;
        const char *text = m_buffer.constData() + m_pos;
        const int available = static_cast<int>(m_buffer.size()) - m_pos;
        if (available == 0)
            break;
        const int span = std::min(available, room);
        for (int i = 0; i < span; ++i) {
            if (text[i] == '\n') {
                line.append(QLatin1String(text, i + 1));
                m_pos += i + 1;
                return true;
            }
            if (text[i] == '\r' && i + 1 < available && text[i + 1] == '\n') {
                line.append(QLatin1String(text, i));
                line.append(QLatin1Char('\n'));
                m_pos += i + 2;
                return true;
            }
        }
        line.append(QLatin1String(text, span));
        m_pos += span;
        room -= span;
    }
    m_exhausted = line.isEmpty();
    return true;
}

#include "formats/textlinereader.h"

#include "io/regularfile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;
constexpr int kScanBlockBytes = 64;

int lineFeedsIn(const char *block)
{
    int feeds = 0;
    for (int i = 0; i < kScanBlockBytes; ++i)
        feeds += block[i] == '\n' ? 1 : 0;
    return feeds;
}

// Just after the last line feed of a block that holds one.
const char *afterLastLineFeed(const char *block)
{
    const char *p = block + kScanBlockBytes - 1;
    while (*p != '\n')
        --p;
    return p + 1;
}

}  // namespace

TextLineReader::TextLineReader(const QString &path) : m_file(path)
{
}

bool TextLineReader::open()
{
    return OpenRegularFile(m_file);
}

bool TextLineReader::fill(int count)
{
    while (m_buffer.size() - m_pos < count && !m_atEnd) {
        if (m_pos > 0) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        // Read straight into the buffer's end.
        const qsizetype kept = m_buffer.size();
        m_buffer.resize(kept + kChunkBytes);
        const qint64 got = m_file.read(m_buffer.data() + kept, kChunkBytes);
        m_buffer.resize(kept + std::max<qint64>(got, 0));
        if (got < 0)
            return false;
        if (got == 0)
            m_atEnd = true;
    }
    return true;
}

bool TextLineReader::measure(int room, Read &read)
{
    // One byte more than the room, so that a carriage return in the last
    // place can see whether a line feed follows it.
    if (!fill(room + 1))
        return false;
    const char *text = m_buffer.constData() + m_pos;
    const int available = static_cast<int>(m_buffer.size()) - m_pos;
    const int span = std::max(0, std::min(available, room));
    // The line ends at the first line feed within the room, or at a carriage
    // return in the room's last place whose line feed lies just beyond it.
    if (const auto *feed = static_cast<const char *>(std::memchr(text, '\n', static_cast<size_t>(span)))) {
        const int i = static_cast<int>(feed - text);
        if (i > 0 && text[i - 1] == '\r')
            read = {i + 1, i - 1, true};
        else
            read = {i + 1, i + 1, false};
        return true;
    }
    if (span > 0 && span < available && text[span - 1] == '\r' && text[span] == '\n') {
        read = {span + 1, span - 1, true};
        return true;
    }
    read = {span, span, false};
    return true;
}

bool TextLineReader::readLine(int bufferSize, Line &line)
{
    Read read;
    if (!measure(bufferSize - 1, read))
        return false;
    line = {m_buffer.constData() + m_pos, read.textBytes, read.crlf};
    m_pos += read.taken;
    m_exhausted = read.taken == 0;
    return true;
}

bool TextLineReader::readLine(int bufferSize, QString &line)
{
    Line read;
    if (!readLine(bufferSize, read))
        return false;
    if (read.size() == 0) {
        line.clear();
        return true;
    }
    line = QString::fromLatin1(read.bytes, read.textBytes);
    if (read.crlf)
        line.append(QLatin1Char('\n'));
    return true;
}

bool TextLineReader::skipLines(int bufferSize, qint64 count)
{
    const int room = bufferSize - 1;
    while (count > 0) {
        const char *const buffer = m_buffer.constData();
        const char *const end = buffer + m_buffer.size();
        const char *lineStart = buffer + m_pos;
        const char *p = lineStart;
        // While every block holds a line feed, no line there is longer than
        // two blocks, which is far less than one read takes: the line feeds
        // are counted a block at a time.
        if (room > 2 * kScanBlockBytes) {
            for (; end - p >= kScanBlockBytes; p += kScanBlockBytes) {
                const int feeds = lineFeedsIn(p);
                if (feeds == 0 || feeds >= count)
                    break;
                count -= feeds;
                lineStart = afterLastLineFeed(p);
            }
        }
        // A line whose line feed comes within the first room - 1 bytes is one
        // read whatever it holds: those are counted by a plain scan.
        for (; p < end; ++p) {
            if (*p == '\n') {
                lineStart = p + 1;
                if (--count == 0)
                    break;
            } else if (p - lineStart >= room - 1) {
                break;
            }
        }
        m_pos = static_cast<int>(lineStart - buffer);
        if (count == 0)
            break;
        // Anything else, a longer line or one that runs past the buffer, is
        // measured as readLine would measure it.
        Read read;
        if (!measure(room, read))
            return false;
        m_pos += read.taken;
        m_exhausted = read.taken == 0;
        if (m_exhausted)
            break;
        --count;
    }
    return true;
}

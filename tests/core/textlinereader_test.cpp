// Skipping lines must count them exactly as reading them does: the
// parameter file's sections after a skip depend on it.

#include "formats/textlinereader.h"
#include "knowledgebasefixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Lines of every length up to a few line buffers, ended by LF, CR LF, a lone
// CR or nothing, from a fixed seed, across several of the reader's chunks.
QByteArray generatedText()
{
    QByteArray text;
    quint32 state = 12345;
    const auto next = [&state](quint32 bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    while (text.size() < 100 * 1024) {
        const quint32 length = next(8) == 0 ? 190 + next(20) : next(450);
        for (quint32 i = 0; i < length; ++i)
            text += next(50) == 0 ? '\r' : static_cast<char>('a' + next(26));
        switch (next(4)) {
        case 0:
            text += "\r\n";
            break;
        case 1:
            text += '\r';
            break;
        default:
            text += '\n';
        }
    }
    return text;
}

QByteArray linesOfLength(int from, int to, const char *end)
{
    QByteArray text;
    for (int length = from; length <= to; ++length)
        text += QByteArray(length, 'x') + end;
    return text;
}

struct Text {
    const char *label;
    QByteArray bytes;
};

// The lines a reader gives from where it stands to the end of the file.
QStringList rest(TextLineReader &reader, int bufferSize)
{
    QStringList lines;
    QString line;
    while (reader.readLine(bufferSize, line) && !reader.exhausted())
        lines << line;
    return lines;
}

TEST(TextLineReader, SkippingLinesLeavesTheReaderWhereReadingThemWould)
{
    const Text texts[] = {
        {"empty", QByteArray()},
        {"empty lines", QByteArray(5000, '\n')},
        {"CR LF lines", QByteArray("a\r\n").repeated(3000)},
        {"lines about one buffer long, LF", linesOfLength(190, 205, "\n")},
        {"lines about one buffer long, CR LF", linesOfLength(190, 205, "\r\n")},
        {"a long line", QByteArray(1000, 'a') + "\nafter\n"},
        {"no line feed at the end", QByteArray("one\ntwo\nlast")},
        {"lone carriage returns", QByteArray("a\rb\r\r\n\r\r")},
        {"generated", generatedText()},
    };
    const qint64 counts[] = {0, 1, 2, 5, 199, 1000, 100000, std::numeric_limits<qint64>::max()};
    const int bufferSizes[] = {200, 3};

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    for (const Text &text : texts) {
        SCOPED_TRACE(text.label);
        writeFile(path, text.bytes);
        for (int bufferSize : bufferSizes) {
            SCOPED_TRACE(bufferSize);
            for (qint64 count : counts) {
                SCOPED_TRACE(count);
                TextLineReader reading(path);
                ASSERT_TRUE(reading.open());
                QString line;
                for (qint64 i = 0; i < count && !reading.exhausted(); ++i)
                    ASSERT_TRUE(reading.readLine(bufferSize, line));

                TextLineReader skipping(path);
                ASSERT_TRUE(skipping.open());
                ASSERT_TRUE(skipping.skipLines(bufferSize, count));

                EXPECT_EQ(skipping.exhausted(), reading.exhausted());
                EXPECT_EQ(rest(skipping, bufferSize), rest(reading, bufferSize));
            }
        }
    }
}

}  // namespace

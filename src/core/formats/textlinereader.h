#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads an 8-bit text file line by line into a fixed-size line buffer, the
// way the knowledge-base files have always been read: each byte is the
// Latin-1 character of the same code, a carriage return before a line feed is
// dropped, and one read takes at most bufferSize - 1 characters, stopping
// after a line feed (which stays in the text). The rest of a longer line is
// what the next read gets.
class TextLineReader
{
public:
    explicit TextLineReader(const QString &path);

    // Opens a regular file only.
    bool open();
    // Reads the next line. Past the end of the file the line is empty and
    // exhausted() is true. False on a read error.
    bool readLine(int bufferSize, QString &line);
    // The next read as readLine would make it, without a copy: the line's
    // characters, one a byte, stay valid until the next read.
    struct Line {
        const char *bytes = nullptr;
        int textBytes = 0;
        bool crlf = false;  // the line ends in a line feed that the file had after a carriage return

        int size() const { return textBytes + (crlf ? 1 : 0); }
        char at(int i) const { return i < textBytes ? bytes[i] : '\n'; }
    };
    bool readLine(int bufferSize, Line &line);
    // Makes `count` reads as readLine would and drops what they read, at the
    // cost of a scan for line ends; stops at the end of the file. False on a
    // read error.
    bool skipLines(int bufferSize, qint64 count);
    bool exhausted() const { return m_exhausted; }

private:
    // One read: the bytes it takes from the buffer and how much of them is
    // the line's text.
    struct Read {
        int taken = 0;
        int textBytes = 0;
        bool crlf = false;  // the text ends in a carriage return and line feed, given as a line feed
    };

    // Makes at least `count` unread bytes available unless the file ends
    // first; false on a read error.
    bool fill(int count);
    // Measures the next read of at most `room` characters; false on a read
    // error.
    bool measure(int room, Read &read);

    QFile m_file;
    QByteArray m_buffer;
    int m_pos = 0;
    bool m_atEnd = false;      // nothing more to read from the file
    bool m_exhausted = false;  // and nothing left in the buffer either
};

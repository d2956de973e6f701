#pragma once

#include <QByteArray>
#include <QString>

// The bytes of the text reports: every character as the byte of its code
// (Latin-1; a character beyond it, which only a path can bring, as '?') and
// CR LF at every line end on every platform, as a text-mode write on the
// original platform made them.
class LatinTextWriter
{
public:
    // Text that carries its own line ends: each line feed is written as CR LF.
    void write(const char *text);
    void write(const QString &text);

    // One line: the text as it stands, then CR LF.
    void line(const char *text);
    void line(const QString &text);

    const QByteArray &bytes() const { return m_bytes; }

private:
    void writeLatin1(QByteArrayView latin1);

    QByteArray m_bytes;
};

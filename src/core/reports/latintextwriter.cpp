/*
 * Collects report text as Latin-1 bytes with CR LF line ends: write turns each line feed inside
 * the text into CR LF, while line adds its text unchanged and then CR LF.
 */
#include "reports/latintextwriter.h"

void LatinTextWriter::write(const char *text)
{
    writeLatin1(QByteArrayView(text));
}

void LatinTextWriter::write(const QString &text)
{
    writeLatin1(text.toLatin1());
}

void LatinTextWriter::line(const char *text)
{
    m_bytes += text;
    m_bytes += "\r\n";
}

void LatinTextWriter::line(const QString &text)
{
    m_bytes += text.toLatin1();
    m_bytes += "\r\n";
}

void LatinTextWriter::writeLatin1(QByteArrayView latin1)
{
    for (char byte : latin1) {
        if (byte == '\n')
            m_bytes += '\r';
        m_bytes += byte;
    }
}

/*
 * Names are built from an FNV-1a tag of the target name's bytes, then random lowercase letters and
 * digits.
 */
#include "io/temporarynames.h"

#include <QRandomGenerator>

namespace TemporaryNames {

QByteArray prefixFor(const QByteArray &targetNameBytes)
{
    quint32 hash = 2166136261u;
    for (char c : targetNameBytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Lowercase hex padded with zeros to kTagDigits, so a hash of 0x1a2b gives "00001a2b" and
    // every prefix has one length.
    return QByteArray(kPrefix) + QByteArray::number(hash, 16).rightJustified(kTagDigits, '0') + '-';
}

QByteArray withRandomEnd(const QByteArray &prefix)
{
    static const char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = prefix;
    // sizeof counts the closing null, hence the minus one: each character is one of 36.
    for (int i = 0; i < kRandomCharacters; ++i)
        name += kCharacters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kCharacters) - 1)];
    return name;
}

}  // namespace TemporaryNames

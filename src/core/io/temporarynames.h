#pragma once

#include <QByteArray>

// The names of a durable write's temporary files, on every system: ".~qdr",
// a tag of 8 hex digits made from the target's name, "-" and 6 random
// characters. Short enough to fit beside a target whose name is as long as a
// folder allows, and recognisable by the next write to the same target.
namespace TemporaryNames {

inline constexpr char kPrefix[] = ".~qdr";
inline constexpr int kTagDigits = 8;
inline constexpr int kRandomCharacters = 6;
inline constexpr int kLength = static_cast<int>(sizeof kPrefix) - 1 + kTagDigits + 1 + kRandomCharacters;
// How many random names a write tries before it gives up.
inline constexpr int kAttempts = 100;

// What every temporary name for the target begins with: the prefix, the tag
// made from the bytes of the target's name, and "-". FNV-1a: a different
// target in the same folder rarely shares the tag, and when it does, only
// temporary files that no write holds are removed.
QByteArray prefixFor(const QByteArray &targetNameBytes);
// A new name: the prefix and random characters.
QByteArray withRandomEnd(const QByteArray &prefix);

}  // namespace TemporaryNames

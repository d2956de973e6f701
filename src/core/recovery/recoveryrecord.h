#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// What the program keeps of an unsaved screening so that it outlives a crash:
// the working matrices, the project file they came from, the knowledge base
// they were made on (its folder and a fingerprint of its two files) and when.
//
// The file begins with a header of its own and ends with a checksum of all
// that comes before, so that a record is told for certain from a damaged
// file or one that is not a record at all.
struct RecoveryRecord {
    QByteArray matrices;  // kMatrixSetBytes, canonical order
    std::optional<QString> project;
    QString knowledgeBaseFolder;
    QByteArray fingerprint;  // kFingerprintBytes
    QDateTime time;          // to the millisecond

    static constexpr int kFingerprintBytes = 32;
    // No record is longer: each path takes at most this many bytes.
    static constexpr int kMaxPathBytes = 32 * 1024;
    static const int kMaxBytes;

    QByteArray encode() const;
    // The record a file holds; nothing for anything but one whole record.
    static std::optional<RecoveryRecord> decode(const QByteArray &bytes);

    // A fingerprint of the knowledge base in a folder: of paras.txt and
    // matrices.txt as they are now, a missing or unreadable file included.
    static QByteArray fingerprintOf(const QString &folder);

    bool operator==(const RecoveryRecord &other) const;
    bool operator!=(const RecoveryRecord &other) const { return !(*this == other); }
};

/*
 * Turns a RecoveryRecord into bytes and back, and fingerprints a knowledge-base folder. encode
 * writes the fields in the layout below and seals them with a SHA-256 checksum. decode first
 * checks the size and the checksum, then walks the signed bytes with Reader, which stops for good
 * at the first field that does not fit, so a record comes back only when every field parses and no
 * byte is left over. fingerprintOf hashes the two knowledge-base files through addFile, so a
 * missing file, an unreadable one and an empty one give different fingerprints.
 */
#include "recovery/recoveryrecord.h"

#include "formats/matrixfile.h"
#include "formats/parameterfile.h"
#include "io/regularfile.h"
#include "model/knowledgebase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <cstring>

// The layout, integers little-endian:
//   the header "Quendrel recovery record\n" and a u32 version, 1
//   i64 the time, milliseconds since 1970-01-01 UTC
//   the fingerprint (SHA-256, 32 bytes)
//   u32 n, then n bytes: the knowledge-base folder in UTF-8
//   u8 1 when a project follows, else 0; u32 n, then n bytes: its path
//   the working matrices (kMatrixSetBytes)
//   SHA-256 of all bytes before it (32 bytes)
namespace {

constexpr char kHeader[] = "Quendrel recovery record\n";
// sizeof counts the terminating NUL, which the file does not carry.
constexpr int kHeaderBytes = static_cast<int>(sizeof kHeader) - 1;
constexpr quint32 kVersion = 1;
constexpr int kChecksumBytes = 32;
// Every byte of a record except the two path texts: header, 4 for the version, 8 for the time, the
// fingerprint, 4 and 4 for the two length fields, 1 for the project flag, the matrices and the
// checksum. A record with both paths empty is exactly this long, and decode refuses anything
// shorter.
constexpr int kFixedBytes =
    kHeaderBytes + 4 + 8 + RecoveryRecord::kFingerprintBytes + 4 + 1 + 4 + kMatrixSetBytes + kChecksumBytes;

QByteArray checksum(const char *data, qsizetype size)
{
    return QCryptographicHash::hash(QByteArrayView(data, size), QCryptographicHash::Sha256);
}

template <typename T>
void append(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void appendText(QByteArray &out, const QByteArray &text)
{
    append<quint32>(out, static_cast<quint32>(text.size()));
    out.append(text);
}

// Reads the fields in order, and fails for good at the first that does not
// fit in what is left.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    QByteArrayView take(qsizetype size)
    {
        // The test subtracts m_at from the size rather than adding size to m_at, so a huge size
        // cannot overflow; once failed, every later take returns an empty view.
        if (m_failed || size < 0 || size > m_bytes.size() - m_at) {
            m_failed = true;
            return {};
        }
        const QByteArrayView taken = m_bytes.sliced(m_at, size);
        m_at += size;
        return taken;
    }

    template <typename T>
    T number()
    {
        const QByteArrayView bytes = take(sizeof(T));
        // After a failure the number is T(), zero, so a caller can read on and check failed() once
        // at the end.
        return m_failed ? T() : qFromLittleEndian<T>(bytes.data());
    }

    std::optional<QString> text()
    {
        const quint32 size = number<quint32>();
        // A length over kMaxPathBytes is refused even when that many bytes would fit, matching the
        // cap that encode applies.
        if (size > static_cast<quint32>(RecoveryRecord::kMaxPathBytes)) {
            m_failed = true;
            return std::nullopt;
        }
        const QByteArrayView bytes = take(static_cast<qsizetype>(size));
        if (m_failed)
            return std::nullopt;
        return QString::fromUtf8(bytes);
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_failed = false;
};

// One file of the knowledge base: whether it could be read, its size and
// its bytes.
void addFile(QCryptographicHash &hash, const QString &path)
{
    QFile file(path);
    QByteArray head;
    // An unopenable file adds a single 0 byte, while an opened one adds 1 and its size before its
    // contents; an empty file therefore hashes as 1 plus a zero size, never like the missing case.
    if (!OpenRegularFile(file)) {
        append<quint8>(head, 0);
        hash.addData(head);
        return;
    }
    append<quint8>(head, 1);
    append<qint64>(head, file.size());
    hash.addData(head);
    // A read that fails part way adds a trailing 0, so its fingerprint differs from that of the
    // same bytes read whole.
    if (!hash.addData(&file)) {
        QByteArray failed;
        append<quint8>(failed, 0);
        hash.addData(failed);
    }
}

}  // namespace

// Both texts at their cap: kFixedBytes + 65536.
const int RecoveryRecord::kMaxBytes = kFixedBytes + 2 * RecoveryRecord::kMaxPathBytes;

QByteArray RecoveryRecord::encode() const
{
    QByteArray out;
    out.reserve(kFixedBytes + 1024);
    out.append(kHeader, kHeaderBytes);
    append<quint32>(out, kVersion);
    append<qint64>(out, time.toMSecsSinceEpoch());
    // Cut or NUL-padded to exactly 32 bytes, so every later field keeps its offset whatever the
    // field held.
    out.append(fingerprint.leftJustified(kFingerprintBytes, '\0', true));
    // Paths are cut at kMaxPathBytes bytes so that encode never writes a record longer than
    // kMaxBytes, which decode would refuse.
    appendText(out, knowledgeBaseFolder.toUtf8().left(kMaxPathBytes));
    append<quint8>(out, project ? 1 : 0);
    // Without a project an empty text still follows the 0 flag, so the layout is the same in both
    // cases.
    appendText(out, project ? project->toUtf8().left(kMaxPathBytes) : QByteArray());
    out.append(matrices.leftJustified(kMatrixSetBytes, '\0', true));
    // The checksum covers everything appended so far, the header included.
    out.append(checksum(out.constData(), out.size()));
    return out;
}

std::optional<RecoveryRecord> RecoveryRecord::decode(const QByteArray &bytes)
{
    // The size bounds come first, so a file far too large or too small is refused without hashing
    // it.
    if (bytes.size() < kFixedBytes || bytes.size() > kMaxBytes)
        return std::nullopt;
    const qsizetype signedBytes = bytes.size() - kChecksumBytes;
    if (checksum(bytes.constData(), signedBytes) != bytes.right(kChecksumBytes))
        return std::nullopt;

    // The reader sees only the signed bytes, so atEnd below means the matrices ended exactly where
    // the checksum begins.
    Reader reader(QByteArrayView(bytes).first(signedBytes));
    // A wrong header or version refuses the file even when its checksum matches.
    if (reader.take(kHeaderBytes) != QByteArrayView(kHeader, kHeaderBytes) || reader.number<quint32>() != kVersion)
        return std::nullopt;
    RecoveryRecord record;
    record.time = QDateTime::fromMSecsSinceEpoch(reader.number<qint64>(), Qt::UTC);
    record.fingerprint = reader.take(kFingerprintBytes).toByteArray();
    const std::optional<QString> folder = reader.text();
    const quint8 hasProject = reader.number<quint8>();
    // The project text is read every time to stay in step with the layout; it is used only when
    // the flag is 1.
    const std::optional<QString> project = reader.text();
    record.matrices = reader.take(kMatrixSetBytes).toByteArray();
    // A short field, bytes left before the checksum, a flag other than 0 or 1, or a path over its
    // cap each refuse the record.
    if (reader.failed() || !reader.atEnd() || hasProject > 1 || !folder || !project)
        return std::nullopt;
    record.knowledgeBaseFolder = *folder;
    if (hasProject)
        record.project = *project;
    return record;
}

QByteArray RecoveryRecord::fingerprintOf(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Order matters: the parameter file is hashed before the matrix file, so swapping the two
    // files' contents gives another fingerprint.
    for (const char *name : {kParameterFileName, kMatrixFileName})
        addFile(hash, folder + QLatin1Char('/') + QLatin1String(name));
    return hash.result();
}

bool RecoveryRecord::operator==(const RecoveryRecord &other) const
{
    // All five fields count, so two records that differ only in time are unequal.
    return matrices == other.matrices && project == other.project && knowledgeBaseFolder == other.knowledgeBaseFolder &&
           fingerprint == other.fingerprint && time == other.time;
}

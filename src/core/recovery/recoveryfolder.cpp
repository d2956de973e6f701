#include "recovery/recoveryfolder.h"

#include "io/durablefile.h"
#include "io/regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace {

QString suffixed(const QString &name, const char *suffix)
{
    return name + QLatin1String(suffix);
}

// A lock file is made and then filled: one younger than this may belong to a
// program that is starting right now.
constexpr qint64 kStartingSeconds = 30;

std::unique_ptr<QLockFile> takeLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A lock is held for a whole run: only a program that no longer runs
    // leaves a stale one, however old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    // A lock whose content does not show its program gone (cut short, made
    // under another host name, its process number taken by another program
    // since) is gone all the same when no program holds it open.
    const QDateTime made = QFileInfo(path).lastModified().toUTC();
    if (lock->error() == QLockFile::LockFailedError && made.isValid() &&
        made.secsTo(QDateTime::currentDateTimeUtc()) > kStartingSeconds && lock->removeStaleLockFile() &&
        lock->tryLock(0)) {
        return lock;
    }
    return nullptr;
}

}  // namespace

QString RecoveryFolder::standardPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

RecoveryFolder::RecoveryFolder(const QString &path) : m_path(path)
{
}

RecoveryFolder::~RecoveryFolder() = default;

bool RecoveryFolder::open()
{
    if (m_lock)
        return true;
    if (m_path.isEmpty() || !QDir().mkpath(m_path))
        return false;
    // A new name cannot be another program's; a second try covers a lock
    // file that could not be made for a passing reason.
    for (int attempt = 0; attempt < 2 && !m_lock; ++attempt) {
        m_name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_lock = takeLock(m_path + QLatin1Char('/') + suffixed(m_name, kLockSuffix));
    }
    if (!m_lock)
        m_name.clear();
    return m_lock != nullptr;
}

QString RecoveryFolder::recordPath() const
{
    return m_lock ? m_path + QLatin1Char('/') + suffixed(m_name, kRecordSuffix) : QString();
}

void RecoveryFolder::close()
{
    m_lock.reset();
    m_name.clear();
}

std::vector<std::unique_ptr<RecoveryFolder::Left>> RecoveryFolder::takeLeftRecords()
{
    std::vector<std::unique_ptr<Left>> left;
    const QDir folder(m_path);
    if (m_path.isEmpty() || !folder.exists())
        return left;

    // The names of other programs, from their records and their locks.
    QSet<QString> names;
    const QString records = QLatin1Char('*') + QLatin1String(kRecordSuffix);
    const QString locks = QLatin1Char('*') + QLatin1String(kLockSuffix);
    for (const QString &file : folder.entryList({records, locks}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = file.section(QLatin1Char('.'), 0, -2);
        if (!name.isEmpty() && name != m_name)
            names.insert(name);
    }
    for (const QString &name : std::as_const(names)) {
        std::unique_ptr<QLockFile> lock = takeLock(folder.filePath(suffixed(name, kLockSuffix)));
        if (!lock)
            continue;  // its program still runs
        // Its program will not finish the write it was killed in.
        const QString record = folder.filePath(suffixed(name, kRecordSuffix));
        RemoveAbandonedTemporaries(record);
        if (!QFileInfo::exists(record))
            continue;  // nothing left but the lock, which goes with `lock`
        left.push_back(std::make_unique<Left>(m_path, name, std::move(lock)));
    }
    std::sort(left.begin(), left.end(), [](const std::unique_ptr<Left> &a, const std::unique_ptr<Left> &b) {
        const QDateTime timeA = a->record() ? a->record()->time : QDateTime();
        const QDateTime timeB = b->record() ? b->record()->time : QDateTime();
        return timeA > timeB;
    });
    return left;
}

RecoveryFolder::Left::Left(const QString &folder, const QString &name, std::unique_ptr<QLockFile> lock)
    : m_folder(folder),
      m_name(name),
      m_recordPath(folder + QLatin1Char('/') + suffixed(name, kRecordSuffix)),
      m_lock(std::move(lock))
{
    // One byte more than a record can hold tells a longer file from one
    // that is whole.
    if (const std::optional<QByteArray> bytes = ReadFileHead(m_recordPath, RecoveryRecord::kMaxBytes + 1))
        m_record = RecoveryRecord::decode(*bytes);
}

RecoveryFolder::Left::~Left() = default;

void RecoveryFolder::Left::discard()
{
    QFile::remove(m_recordPath);
}

QString RecoveryFolder::Left::putAside()
{
    QString aside = m_folder + QLatin1Char('/') + suffixed(m_name, kAsideSuffix);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside =
            m_folder + QLatin1Char('/') + m_name + QLatin1Char('-') + QString::number(n) + QLatin1String(kAsideSuffix);
    if (!QFile::rename(m_recordPath, aside))
        return m_recordPath;
    m_recordPath = aside;
    return aside;
}

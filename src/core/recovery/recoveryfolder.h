#pragma once

#include "recovery/recoveryrecord.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// The folder of recovery records. Each running program has a name of its
// own there, a record under that name and a lock file that it holds for as
// long as it runs, so that two programs never write the same record, and a
// record whose lock nobody holds is one left by a program that ended without
// removing it (a crash, a kill, a power cut).
class RecoveryFolder
{
public:
    // "recovery" in the user's application data folder; empty where the
    // system has none.
    static QString standardPath();

    explicit RecoveryFolder(const QString &path);
    // Releases this program's lock; its record stays unless removed.
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder &) = delete;
    RecoveryFolder &operator=(const RecoveryFolder &) = delete;

    const QString &path() const { return m_path; }

    // Makes the folder where needed and takes a name and a lock of this
    // program's own. False when the folder cannot be made or written to.
    bool open();
    // This program's record; empty until opened.
    QString recordPath() const;
    // Gives up the name and its lock: the record must be gone by then.
    void close();

    // A record left by a program that no longer runs, with its lock taken by
    // this program, so that no other program starting meanwhile takes the
    // record too. Left as it is when dropped, for a later start.
    class Left
    {
    public:
        Left(const QString &folder, const QString &name, std::unique_ptr<QLockFile> lock);
        ~Left();

        const QString &recordPath() const { return m_recordPath; }
        // The record, when the file holds a whole one.
        const std::optional<RecoveryRecord> &record() const { return m_record; }
        // Removes the record.
        void discard();
        // Renames the record so that no later start reads it again, and
        // returns where it now lies (where it lay, when it cannot be renamed).
        QString putAside();

    private:
        QString m_folder;
        QString m_name;
        QString m_recordPath;
        std::unique_ptr<QLockFile> m_lock;
        std::optional<RecoveryRecord> m_record;
    };

    // The records left by programs that no longer run, the newest first;
    // removes what such programs left besides (locks without a record, the
    // temporary files of a write they did not finish).
    std::vector<std::unique_ptr<Left>> takeLeftRecords();

    static constexpr char kRecordSuffix[] = ".record";
    static constexpr char kLockSuffix[] = ".lock";
    static constexpr char kAsideSuffix[] = ".damaged";

private:
    QString m_path;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
};

#pragma once

#include "recovery/recoveryrecord.h"

#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Keeps one recovery record file up to date from a thread of its own, so
// that whoever hands it a record never waits for the disk. The file is
// written with WriteFileDurably: it is a whole record or the one before it,
// never a torn one. Requests that arrive while a write is under way are
// coalesced: only the newest is carried out next, whether a record to write
// or the file's removal.
class RecoveryWriter
{
public:
    explicit RecoveryWriter(const QString &path);
    // Carries out what is still asked, then ends the thread.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    const QString &path() const { return m_path; }

    void write(RecoveryRecord record);
    void remove();
    // Returns once everything asked so far has been carried out.
    void waitUntilIdle();
    // Carries out what is still asked and ends the thread; what is asked
    // afterwards is ignored.
    void stop();

private:
    enum class Request { None, Write, Remove };
    void ask(Request request, std::optional<RecoveryRecord> record);
    void run();

    const QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::condition_variable m_idle;
    Request m_request = Request::None;
    std::optional<RecoveryRecord> m_record;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

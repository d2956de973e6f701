#pragma once

#include "recovery/recoveryrecord.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// Keeps one recovery record file up to date from a thread of its own, so
// that whoever hands it a record never waits for the disk. The file is
// written with WriteFileDurably: it is a whole record or the one before it,
// never a torn one. Requests that arrive while a write is under way are
// coalesced: only the newest is carried out next, whether a record to write
// or the file's removal. One that fails (a full disk, another program
// holding the file open) is tried again after a pause, until it succeeds or
// a newer one takes its place.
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
    // Carries out what is still asked (a few tries at most) and ends the
    // thread; what is asked afterwards is ignored.
    void stop();

private:
    enum class Request { None, Write, Remove };
    void ask(Request request, std::optional<RecoveryRecord> record);
    void run();

    const QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::condition_variable m_idle;
    // What is asked and not yet carried out, and how many requests came so
    // far, so that a newer one is told from one that is tried again.
    Request m_request = Request::None;
    std::optional<RecoveryRecord> m_record;
    std::uint64_t m_requests = 0;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

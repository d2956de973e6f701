/*
 * Runs the RecoveryWriter's worker thread: callers post a request under m_mutex, and run carries
 * it out with the mutex released, retrying a failure after a pause that doubles each time.
 * m_requests counts every post, so after a write the worker can tell whether a newer request
 * replaced the one it just carried out. m_idle is signalled after each round so that waitUntilIdle
 * can recheck.
 */
#include "recovery/recoverywriter.h"

#include "io/durablefile.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <utility>

// The thread starts here and runs at once; m_thread is declared last, so every member it uses is
// already built.
RecoveryWriter::RecoveryWriter(const QString &path) : m_path(path), m_thread([this] { run(); })
{
}

RecoveryWriter::~RecoveryWriter()
{
    stop();
}

void RecoveryWriter::write(RecoveryRecord record)
{
    ask(Request::Write, std::move(record));
}

void RecoveryWriter::remove()
{
    ask(Request::Remove, std::nullopt);
}

void RecoveryWriter::ask(Request request, std::optional<RecoveryRecord> record)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_request = request;
        // Replaces whatever was still pending, so only the newest request survives.
        m_record = std::move(record);
        ++m_requests;
    }
    m_asked.notify_one();
}

void RecoveryWriter::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_request == Request::None && !m_busy; });
}

void RecoveryWriter::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_asked.notify_one();
    // joinable is false after the first stop, so the destructor's second call returns at once.
    if (m_thread.joinable())
        m_thread.join();
}

void RecoveryWriter::run()
{
    using namespace std::chrono_literals;
    // A failed request waits longer each time it fails again, up to the
    // longest pause; when the writer stops, it gets a few quick tries.
    constexpr std::chrono::milliseconds kFirstPause = 250ms;
    constexpr std::chrono::milliseconds kLongestPause = 4000ms;
    constexpr std::chrono::milliseconds kPauseWhileStopping = 50ms;
    constexpr int kTriesWhileStopping = 10;

    std::unique_lock<std::mutex> lock(m_mutex);
    std::chrono::milliseconds pause = kFirstPause;
    int triesWhileStopping = 0;
    for (;;) {
        m_asked.wait(lock, [this] { return m_request != Request::None || m_stopping; });
        // Woken by stopping with nothing pending: the loop ends.
        if (m_request == Request::None)
            break;
        const Request request = m_request;
        const std::optional<RecoveryRecord> record = m_record;
        const std::uint64_t asked = m_requests;
        m_busy = true;
        // The disk work runs unlocked so that ask and waitUntilIdle never wait on it.
        lock.unlock();
        // The record is encoded here, off the thread that asked.
        const bool done = request == Request::Write ? WriteFileDurably(m_path, record->encode())
                                                    : QFile::remove(m_path) || !QFile::exists(m_path);
        lock.lock();
        m_busy = false;
        // A changed count means another request arrived during the write; the one now pending is
        // that newer one and must not be cleared.
        const bool newer = m_requests != asked;
        // While stopping, a failing request is dropped after kTriesWhileStopping rounds, so stop
        // cannot hang on a disk that keeps failing.
        if (!newer && (done || (m_stopping && ++triesWhileStopping >= kTriesWhileStopping))) {
            m_request = Request::None;
            m_record.reset();
        }
        if (done || newer) {
            pause = kFirstPause;
        } else if (m_request != Request::None) {
            const bool stopping = m_stopping;
            m_asked.wait_for(lock, stopping ? kPauseWhileStopping : pause,
                             [&] { return m_requests != asked || m_stopping != stopping; });
            // Pauses go 250, 500, 1000, 2000, then 4000 ms, and stay at 4000.
            pause = std::min(pause * 2, kLongestPause);
        }
        m_idle.notify_all();
    }
    m_idle.notify_all();
}

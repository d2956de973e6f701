#include "recovery/recoverywriter.h"

#include "io/durablefile.h"

#include <QFile>

#include <utility>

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
        m_record = std::move(record);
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
    if (m_thread.joinable())
        m_thread.join();
}

void RecoveryWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_asked.wait(lock, [this] { return m_request != Request::None || m_stopping; });
        if (m_request == Request::None)
            break;
        const Request request = std::exchange(m_request, Request::None);
        const std::optional<RecoveryRecord> record = std::exchange(m_record, std::nullopt);
        m_busy = true;
        lock.unlock();
        // The record is encoded here, off the thread that asked.
        if (request == Request::Write)
            WriteFileDurably(m_path, record->encode());
        else
            QFile::remove(m_path);
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
    m_idle.notify_all();
}

/*
 * Keeps one recovery record for each running program in a folder of records, and restores a record
 * left by an earlier run. start() opens the folder, creates a writer for this program's record and
 * connects to the history's historyMoved and projectFileUsed signals. stepped() marks the record
 * stale and queues writeIfStepped(), so several steps taken before the event loop returns lead to
 * one write of current(). A save that leaves the form unmodified removes the record instead.
 * finish(), which the destructor also runs, disconnects, removes the record, stops the writer and
 * closes the folder; offer() and restore() deal with the records left behind.
 */
#include "screeningrecovery.h"

#include "commands/projectcommands.h"
#include "io/durablefile.h"
#include "qtdesktop.h"
#include "recovery/recoverymessages.h"
#include "screeninghistory.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <vector>

namespace {

// True when both paths name one folder. They are compared first as cleaned text, so a folder that
// no longer exists still matches its own spelling, then by canonical path. A canonical path is
// empty for a missing path, so two missing folders spelt differently never match.
bool sameFolder(const QString &a, const QString &b)
{
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

}  // namespace

ScreeningRecovery::ScreeningRecovery(ScreeningHistory &history, QtDesktop &desktop, QObject *parent)
    : QObject(parent), m_history(history), m_desktop(desktop)
{
}

ScreeningRecovery::~ScreeningRecovery()
{
    finish();
}

QString ScreeningRecovery::recordPath() const
{
    return m_writer ? m_writer->path() : QString();
}

bool ScreeningRecovery::start(const QString &folder, bool offer)
{
    m_folder = std::make_unique<RecoveryFolder>(folder);
    // When the folder cannot be opened, m_folder is reset and no writer is made, so recordPath()
    // stays empty and stepped() never writes.
    if (!m_folder->open()) {
        m_folder.reset();
        return false;
    }
    m_fingerprint = RecoveryRecord::fingerprintOf(m_history.form().knowledgeBaseFolder());
    m_writer = std::make_unique<RecoveryWriter>(m_folder->recordPath());
    connect(&m_history, &ScreeningHistory::historyMoved, this, &ScreeningRecovery::stepped);
    connect(&m_history, &ScreeningHistory::projectFileUsed, this, &ScreeningRecovery::projectFileUsed);
    if (!offer)
        return false;
    // The records not restored stay, with their locks given up, for a later
    // start.
    const std::vector<std::unique_ptr<RecoveryFolder::Left>> left = m_folder->takeLeftRecords();
    for (const std::unique_ptr<RecoveryFolder::Left> &record : left) {
        if (this->offer(*record))
            return true;
    }
    return false;
}

void ScreeningRecovery::finish()
{
    disconnect(&m_history, nullptr, this, nullptr);
    if (m_writer) {
        m_writer->remove();
        m_writer->stop();
        m_writer.reset();
    }
    if (m_folder) {
        m_folder->close();
        m_folder.reset();
    }
}

void ScreeningRecovery::stepped()
{
    m_stepped = true;
    // Once the step's own work (the repaint included) is done.
    if (!m_writeQueued) {
        m_writeQueued = true;
        QMetaObject::invokeMethod(this, &ScreeningRecovery::writeIfStepped, Qt::QueuedConnection);
    }
}

void ScreeningRecovery::projectFileUsed()
{
    // Saved, and so unchanged since: the project file holds it all. An open
    // is a step, and its record follows.
    if (!m_writer || m_history.form().model().isModified())
        return;
    // Clearing m_stepped drops a write already queued for an earlier step, so the record just
    // removed is not written back.
    m_stepped = false;
    m_writer->remove();
}

void ScreeningRecovery::writeIfStepped()
{
    m_writeQueued = false;
    if (!m_stepped || !m_writer)
        return;
    m_stepped = false;
    m_writer->write(current());
}

RecoveryRecord ScreeningRecovery::current() const
{
    const ScreeningForm &form = m_history.form();
    RecoveryRecord record;
    record.matrices = form.model().workingBlock();
    record.project = m_history.commands().currentProject();
    record.knowledgeBaseFolder = form.knowledgeBaseFolder();
    record.fingerprint = m_fingerprint;
    record.time = QDateTime::currentDateTimeUtc();
    return record;
}

bool ScreeningRecovery::offer(RecoveryFolder::Left &left)
{
    // A left record with nothing readable is moved aside rather than offered, and the search goes
    // on to the next one.
    if (!left.record()) {
        const QString aside = left.putAside();
        m_desktop.ShowNotice(
            RecoveryMessages::text(RecoveryMessages::kRecordUnreadable).arg(QDir::toNativeSeparators(aside)));
        return false;
    }
    const RecoveryRecord &record = *left.record();
    const QString folder = m_history.form().knowledgeBaseFolder();
    if (!sameFolder(record.knowledgeBaseFolder, folder))
        return false;

    QString question = RecoveryMessages::text(RecoveryMessages::kRestoreQuestion)
                           .arg(QLocale().toString(record.time.toLocalTime(), QLocale::ShortFormat));
    // A record is still offered when the knowledge base's fingerprint differs from the one taken
    // at start(); the question then also names the folder.
    if (record.fingerprint != m_fingerprint) {
        question +=
            QStringLiteral("\n\n") +
            RecoveryMessages::text(RecoveryMessages::kKnowledgeBaseChanged).arg(QDir::toNativeSeparators(folder));
    }
    // Declining deletes the left record, so it is not offered again at a later start.
    if (!m_desktop.AskRestoreOrDiscard(question)) {
        left.discard();
        return false;
    }
    restore(record);
    // The screening is this program's now: its own record holds it before
    // the one left is removed.
    if (WriteFileDurably(m_writer->path(), current().encode()))
        left.discard();
    return true;
}

void ScreeningRecovery::restore(const RecoveryRecord &record)
{
    ScreeningForm &form = m_history.form();
    // The history is not told of this change, so the restore is no step that Undo can take back.
    form.model().setWorkingBlock(record.matrices);
    m_history.commands().setCurrentProject(record.project);
    // Unsaved, so that New, RESTART and Exit ask before it is lost.
    form.startScreening(true);
}

#pragma once

#include "recovery/recoveryfolder.h"
#include "recovery/recoveryrecord.h"
#include "recovery/recoverywriter.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QtDesktop;
class ScreeningHistory;

// Keeps a recovery record of the screening while the program runs, so that
// nothing is lost when it ends unexpectedly, and offers at start-up what a
// program that did so left behind.
//
// After each step (taken, taken back or done again) the record is written
// as soon as the step's own work is done, by a thread of its own: the step
// never waits for the disk. A save that leaves the screening as saved
// removes it, and so does every normal end of the program.
class ScreeningRecovery : public QObject
{
    Q_OBJECT

public:
    ScreeningRecovery(ScreeningHistory &history, QtDesktop &desktop, QObject *parent = nullptr);
    // A normal end, as finish().
    ~ScreeningRecovery() override;

    // Start-up, once the knowledge base is loaded: takes this program's
    // place in the records' folder and, when `offer`, asks about each record
    // left there for the same knowledge-base folder by a program that no
    // longer runs, the newest first, until one is restored. A record of
    // another knowledge base stays for a start on that one; one that cannot
    // be read is kept aside with a notice. Without a folder to write to the
    // program runs without records. Returns whether the form now holds a
    // restored screening.
    bool start(const QString &folder, bool offer);
    // The program ends normally: the record is removed and the writer
    // stopped; later steps keep none.
    void finish();

    // This program's record; empty when it keeps none.
    QString recordPath() const;

private:
    void stepped();
    void projectFileUsed();
    void writeIfStepped();
    RecoveryRecord current() const;
    // Asks about one record left; true when it was restored.
    bool offer(RecoveryFolder::Left &left);
    void restore(const RecoveryRecord &record);

    ScreeningHistory &m_history;
    QtDesktop &m_desktop;
    std::unique_ptr<RecoveryFolder> m_folder;
    std::unique_ptr<RecoveryWriter> m_writer;
    QByteArray m_fingerprint;
    // A step has been taken since the record was last handed to the writer.
    bool m_stepped = false;
    bool m_writeQueued = false;
};

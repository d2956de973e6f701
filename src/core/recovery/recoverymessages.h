#pragma once
// The texts of the recovery of a screening left unsaved by a program that
// ended unexpectedly.

#include <QCoreApplication>
#include <QString>

namespace RecoveryMessages {

// The text as a person reads it (all ASCII, as QString::fromLatin1 would read
// it), translated where a translation is installed.
inline QString text(const char *message)
{
    return QCoreApplication::translate("RecoveryMessages", message);
}

// %1 is the time of the record's last step, in the user's format.
inline constexpr char kRestoreQuestion[] =
    QT_TRANSLATE_NOOP("RecoveryMessages", "Quendrel did not close normally. Restore the unsaved screening from %1?");
// Added to the question when the knowledge base's files have changed since;
// %1 is its folder.
inline constexpr char kKnowledgeBaseChanged[] = QT_TRANSLATE_NOOP(
    "RecoveryMessages",
    "paras.txt or matrices.txt in %1 has changed since then: restored, the screening's links apply to whatever "
    "items now stand in their places.");
inline constexpr char kRestoreButton[] = QT_TRANSLATE_NOOP("RecoveryMessages", "&Restore");
inline constexpr char kDiscardButton[] = QT_TRANSLATE_NOOP("RecoveryMessages", "&Discard");
// %1 is where the record now lies.
inline constexpr char kRecordUnreadable[] = QT_TRANSLATE_NOOP(
    "RecoveryMessages",
    "A recovery record left by an earlier run could not be read. It is ignored and kept aside as %1.");

}  // namespace RecoveryMessages

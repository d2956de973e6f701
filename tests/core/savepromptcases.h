#pragma once
// The question to save before RESTART and New, Exit and the close box, as one
// truth table shared by the tests of the project commands and of the window's
// menus, buttons, accelerators and close box: what the person answers, what
// the save then does, and what must follow.

#include "messages.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace SavePrompts {

// The lines of the scripted desktop's log.
inline const QString kSaveProjectQuestion =
    QStringLiteral("question: ") + QString::fromLatin1(Messages::kSaveProjectQuestion);
inline const QString kExitQuestion =
    QStringLiteral("question: ") + QString::fromLatin1(Messages::kSaveBeforeExitQuestion);
inline const QString kProjectDialog = QStringLiteral("save: Path Files (*.dtt)");
inline const QString kSaved = QStringLiteral("notice: ") + QString::fromLatin1(Messages::kProjectSaved);
inline const QString kNotCreated = QStringLiteral("notice: ") + QString::fromLatin1(Messages::kFileCreationFailed);

// What the person meets: nothing unsaved, so no question; No; or Yes, and
// then the save dialog is given a file, is cancelled, or is given a file
// that cannot be written.
enum class Answer { NothingToSave, No, YesThenSaved, YesThenCancelled, YesThenFailed };

struct Row {
    const char *name;  // how the cases are named, e.g. "AnsweredYesThenSaveFailed"
    Answer answer;
    QStringList log;     // the questions, dialogs and notices, in order
    bool saved;          // the project file holds the screening of the moment
    bool modifiedAfter;  // deletions still unsaved afterwards
    // Whether the command goes on: RESTART and New always do (Undo brings
    // the screening back); Exit and the close box let the program end unless
    // Yes was answered and the save did not happen, as the screening the
    // user wanted kept is nowhere else.
    bool goesOn;

    bool modifiedBefore() const { return answer != Answer::NothingToSave; }
};

// RESTART and New.
inline std::vector<Row> restartRows()
{
    const QString &q = kSaveProjectQuestion;
    return {
        {"WithNothingToSave", Answer::NothingToSave, {}, false, false, true},
        {"AnsweredNo", Answer::No, {q}, false, false, true},
        {"AnsweredYesAndSaved", Answer::YesThenSaved, {q, kProjectDialog, kSaved}, true, false, true},
        {"AnsweredYesThenSaveCancelled", Answer::YesThenCancelled, {q, kProjectDialog}, false, false, true},
        {"AnsweredYesThenSaveFailed", Answer::YesThenFailed, {q, kProjectDialog, kNotCreated}, false, false, true},
    };
}

// Exit and the close box.
inline std::vector<Row> closingRows()
{
    const QString &q = kExitQuestion;
    return {
        {"WithNothingToSave", Answer::NothingToSave, {}, false, false, true},
        {"AnsweredNo", Answer::No, {q}, false, true, true},
        {"AnsweredYesAndSaved", Answer::YesThenSaved, {q, kProjectDialog, kSaved}, true, false, true},
        {"AnsweredYesThenSaveCancelled", Answer::YesThenCancelled, {q, kProjectDialog}, false, true, false},
        {"AnsweredYesThenSaveFailed", Answer::YesThenFailed, {q, kProjectDialog, kNotCreated}, false, true, false},
    };
}

// The row of a table for an answer.
inline Row rowFor(const std::vector<Row> &rows, Answer answer)
{
    for (const Row &row : rows) {
        if (row.answer == answer)
            return row;
    }
    return rows.front();
}

}  // namespace SavePrompts

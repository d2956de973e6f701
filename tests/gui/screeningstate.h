#pragma once

#include "screening/screeningform.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

// Short fingerprints of a screening, for a test and the program it drives to
// compare over a pipe: the working matrices, and the items of the seven lists
// (their order and texts, not what is selected).
namespace ScreeningState {

inline QByteArray matricesDigest(const QByteArray &matrices)
{
    return QCryptographicHash::hash(matrices, QCryptographicHash::Sha256).toHex().left(16);
}

inline QByteArray listsDigest(const ScreeningForm &form)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int l = 0; l < kFormListCount; ++l) {
        const ListBox &box = form.list(static_cast<FormList>(l));
        hash.addData(QByteArray::number(l) + ':');
        for (int i = 0; i < box.GetCount(); ++i)
            hash.addData(box.GetText(i).toUtf8() + '\0');
    }
    return hash.result().toHex().left(16);
}

}  // namespace ScreeningState

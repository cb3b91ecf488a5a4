// SPDX-License-Identifier: GPL-3.0-or-later
// The recorded child's edit of an entry, as the main screen makes it after the user's confirmation:
//   edit FOLDER KEY NUMBER    edits entry NUMBER to each of editedTexts() in turn, the last time with a new date and
//                             time, and marks each edit that returned
// KEY is the diary key of the session in hex.
#pragma once

#include "CrashOperations.h"

#include <QString>
#include <QStringList>

namespace EditOperation {
inline const QString kEditedDate = QStringLiteral("08.05.2006");
inline const QString kEditedTime = QStringLiteral("09:10:11");
inline const QString kComputer = QStringLiteral("kayıttaki bilgisayar");

// A short text, then one long enough to spill over several database pages, so that the old version and the new one
// are written to different pages.
inline QStringList editedTexts() {
    QString longText;
    for (int line = 0; line < 120; ++line)
        longText += QStringLiteral("%1. satır düzeltildi: yağmur değil kar yağdı, ÿ 🙂\n").arg(line);
    return {QStringLiteral("Sevgili günlük,\nbugün kar yağdı. ÿ 🙂"), longText};
}

// Runs the edit `args` names; false when they name another operation or do not fit. A failure is thrown.
bool run(const QStringList& args, const CrashOperations::Returned& returned);
} // namespace EditOperation

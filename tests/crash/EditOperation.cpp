// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditOperation.h"

#include "CrashStore.h"
#include "DiaryDatabase.h"
#include "EntryHistory.h"

// Plays the edit operation in the recorded child: takes the arguments apart, edits one entry to
// each text in turn and reports every edit once it has returned. Arguments that do not fit give
// false before anything is opened.
bool EditOperation::run(const QStringList& args, const CrashOperations::Returned& returned) {
    if (args.value(0) != QLatin1String("edit") || args.size() != 4)
        return false;
    const EntryHistory history(DiaryDatabase::inFolder(args[1]).path());
    const DiaryKeyPtr key = CrashStore::keyFromHex(args[2]);
    const qint64 entry = args[3].toLongLong();
    const QStringList texts = editedTexts();
    for (qsizetype at = 0; at < texts.size(); ++at) {
        // With two texts, the first edit passes an empty date and time, the second the new ones.
        const bool last = at + 1 == texts.size();
        history.edit(*key, entry, last ? kEditedDate : QString(), last ? kEditedTime : QString(), texts[at], kComputer);
        returned(QStringLiteral("edited %1").arg(entry));
    }
    return true;
}

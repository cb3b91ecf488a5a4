// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashSync.h"

#include <QDir>
#include <QTimeZone>

QString CrashSync::folderIn(const QString& folder) {
    return QDir(folder).filePath(kFolder);
}

SyncOutcome CrashSync::pass(const QString& diaryPath, const QString& syncFolder, const QByteArray& place,
                            const QString& name, DiaryKeyPtr key, const SyncStepObserver& observer) {
    const std::atomic<bool> stop{false};
    // A fixed time: what a pass records of when it heard from others has no part in what the checks compare.
    const QDateTime now(QDate(2006, 5, 7), QTime(14, 5, 9), QTimeZone::utc());
    return SyncPass({diaryPath, syncFolder, place, name, std::move(key), now, {}}, stop, observer).run();
}

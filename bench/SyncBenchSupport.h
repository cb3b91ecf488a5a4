// SPDX-License-Identifier: GPL-3.0-or-later
// What the sync benchmarks share: copying their diaries into place, and one sync pass.
#pragma once

#include "SyncPass.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <stdexcept>

namespace SyncBenchSupport {
// Copies the diary or file at `from` over `to`, and drops a journal left beside `to`.
inline void copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    QFile::remove(to + QStringLiteral("-journal"));
    if (!QFile::copy(from, to))
        throw std::runtime_error("could not copy a file");
}

// One pass of the installation `who` (its name and its place) of the diary at `diaryPath`.
inline SyncOutcome passOnce(const QString& diaryPath, const QString& folder, const QString& who,
                            const DiaryKeyPtr& key) {
    const std::atomic<bool> stop{false};
    SyncPassInput input{diaryPath, folder, who.toUtf8(), who, key, QDateTime::currentDateTimeUtc(), {}};
    return SyncPass(std::move(input), stop).run();
}
} // namespace SyncBenchSupport

// SPDX-License-Identifier: GPL-3.0-or-later
// Joining a sync folder that holds a diary already: its password opens the key it announced, the diary here is
// sealed again under that key, and its entries join the folder's diary.
#pragma once

#include "SyncAnnouncements.h"

#include <optional>

// A diary in a sync folder, and its key announcements.
struct SyncFolderDiary {
    QByteArray diary;
    std::vector<SyncFoundHead> announcements;
    QString folder; // the sync folder that holds it
};

namespace SyncJoin {
// The diary that the folder holds, when it is another than the one at `diaryPath` (whose key is `key`): one whose
// files this diary cannot read. Nothing for an empty folder or one of this very diary.
std::optional<SyncFolderDiary> otherDiaryIn(const QString& folder, const QString& diaryPath, const DiaryKey& key);
// Opens `folderDiary`'s newest key with `password`: from one of its announcements (SyncAnnouncements::open, the
// newest key of each chain first) whose proofs lead back to the diary's first key. Null, and nothing changed, when
// none opens so. Otherwise the diary
// at `diaryPath` is sealed again under that key (the folder's password opens it from now on), and it becomes an
// installation of the folder's diary, at `place`, that publishes every entry it holds at its next pass, and keeps the
// folder in its sync settings, all in one transaction. An entry whose date, time and text equal one of the folder's
// diary becomes that entry, as an import skips such an entry: a diary that took in another's export and then joins its
// folder holds each of those entries once.
DiaryKeyPtr join(const SyncFolderDiary& folderDiary, const QString& diaryPath, const DiaryKey& key,
                 const QString& password, const QByteArray& place);
} // namespace SyncJoin

// SPDX-License-Identifier: GPL-3.0-or-later
// A restore puts an older copy of a synced diary in place of the diary. Files in the sync folder may be sealed under
// keys the copy never had: the password was changed here after the copy was taken. Nobody else may know those keys
// (another computer's change won meanwhile), so the diary being replaced hands them to the restored one, and the
// restored diary opens those files and names the keys again once it takes up the folder's newest password.
#pragma once

#include "Vault.h"

#include <vector>

namespace SyncRestore {
// The keys of the diary at `diaryPath`, open with `key`: the key itself and the older keys sync keeps. None when
// the diary never synced.
std::vector<DiaryKeyPtr> keysOf(const QString& diaryPath, const DiaryKeyPtr& key);
// Keeps `keys` as older keys of the restored diary at `diaryPath`, open with `restoredKey`, when that diary keeps
// older keys (it synced when the copy was taken). A copy that never synced joins the folder afresh instead.
void handOver(const QString& diaryPath, const DiaryKey& restoredKey, const std::vector<DiaryKeyPtr>& keys);
} // namespace SyncRestore

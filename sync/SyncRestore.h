// SPDX-License-Identifier: GPL-3.0-or-later
// A restore puts an older copy of a synced diary in place of the diary. Files in the sync folder may be sealed under
// keys the copy never had: the password was changed here after the copy was taken. Nobody else may know those keys
// (another computer's change won meanwhile), so the diary being replaced hands them to the restored one, and the
// restored diary opens those files and names the keys again once it takes up the folder's newest password.
#pragma once

#include "Vault.h"

#include <vector>

namespace SyncRestore {
// The keys a synced diary holds, which diary of the sync folder it is, and the ids it wrote under (16 bytes each):
// its own and those it had retired.
struct HeldKeys {
    QByteArray diary;
    std::vector<DiaryKeyPtr> keys;
    QByteArray installations;
};
// The keys of the diary at `diaryPath`, open with `key`: the key itself and the older keys sync keeps. None when
// the diary never synced.
HeldKeys keysOf(const QString& diaryPath, const DiaryKeyPtr& key);
// Keeps `held` as older keys of the restored diary at `diaryPath`, open with `restoredKey`, when that diary is the
// same diary of the folder: a copy taken here or on another of its computers after it synced, or one taken before
// sync was first turned on, when the diary still had the key that names it in the folder. The keys of one diary
// never go into another: that one's password would open this one's files. The ids the replaced diary wrote under
// become the restored diary's retired ids: nobody writes under them any more, so the restored diary publishes again
// what they carry and removes their folders, and no text deleted later is left in them. Returns whether they went.
bool handOver(const QString& diaryPath, const DiaryKey& restoredKey, const HeldKeys& held);
} // namespace SyncRestore

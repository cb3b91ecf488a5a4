// SPDX-License-Identifier: GPL-3.0-or-later
// Taking up a password change made on another computer: the key it announced opens with the new password, and the
// diary is sealed again under that key, so that sync goes on with one password everywhere.
#pragma once

#include "Vault.h"

namespace SyncPasswordChange {
// Whether another installation announced a key that this diary cannot open yet.
bool isPending(const QString& diaryPath);
// Opens a newer key that a member announced in `syncFolder` with `password`, and seals the diary again under it
// (DiaryDatabase::replaceDiaryKey), so that `password` opens the diary from now on. Every member's announcement of a
// newer key is tried, newest first (SyncAnnouncements::open): the one the last pass found may be a copy damaged on the
// way, and a chain of changes made while this computer was away opens with the newest password. Null, and nothing
// changed, when the password opens none of them, or only one whose proofs do not lead back to a key this diary holds.
DiaryKeyPtr adopt(const QString& diaryPath, const QString& syncFolder, const DiaryKey& currentKey,
                  const QString& password);
} // namespace SyncPasswordChange

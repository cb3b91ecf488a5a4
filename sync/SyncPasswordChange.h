// SPDX-License-Identifier: GPL-3.0-or-later
// Taking up a password change made on another computer: the key it announced opens with the new password, and the
// diary is sealed again under that key, so that sync goes on with one password everywhere.
#pragma once

#include "Vault.h"

namespace SyncPasswordChange {
// Whether another installation announced a key that this diary cannot open yet.
bool isPending(const QString& diaryPath);
// Opens the announced key with `password` and seals the diary again under it (DiaryDatabase::replaceDiaryKey), so
// that `password` opens the diary from now on. The password record the last pass found is tried first, then every
// other record that the announcements in `syncFolder` give for that key: the one found may be a copy damaged on the
// way, while a whole copy, or another computer's announcement of the same key, lies in the folder. Null, and nothing
// changed, when the password opens none of them.
DiaryKeyPtr adopt(const QString& diaryPath, const QString& syncFolder, const DiaryKey& currentKey,
                  const QString& password);
} // namespace SyncPasswordChange

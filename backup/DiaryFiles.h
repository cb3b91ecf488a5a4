// SPDX-License-Identifier: GPL-3.0-or-later
// Backup and restore of the diary: DATA.MDB in the program folder and its one backup copy data.zrv beside it.
#pragma once

#include "SafeFileReplace.h"
#include "Vault.h"

#include <QString>
#include <functional>

namespace DiaryFiles {
// Both operations expect that no connection to either file is open. Each replaces its target atomically: on a
// failure, thrown as a Failure, both files stay as they were; after a crash each is the old or the new file.

// Copies DATA.MDB to data.zrv. A journal that a crash left beside DATA.MDB is rolled back first, so the copy is
// the last committed state; the copy must pass as a complete diary database before it replaces the old backup.
void takeBackup(const QString& folder, const CopyObserver& observer = {});

// Copies data.zrv over DATA.MDB. A missing backup, one that is not a complete diary database, or one whose first
// Admin row is not a well-formed password record, is refused before the diary is touched; a journal left beside
// DATA.MDB is settled so it never reaches the restored file.
void restoreBackup(const QString& folder, const CopyObserver& observer = {});
// What a restore writes into the restored copy (by its path) before the copy takes the diary's place, so that it
// goes into place with the copy or not at all.
using BeforeInPlace = std::function<void(const QString& restoredCopy)>;
// restoreBackup from another copy of the diary (an automatic copy in the backup folder). `beforeInPlace`, when given,
// runs on the copy written beside DATA.MDB, before it is checked and renamed over it.
void restoreFrom(const QString& folder, const QString& copy, const BeforeInPlace& beforeInPlace = {},
                 const CopyObserver& observer = {});

// Whether `password` opens the password record of data.zrv, so that a restore never leaves a diary that nobody at
// the keyboard can open. A backup that is not a restorable diary throws, as restoreBackup does.
bool backupOpensWith(const QString& folder, const QString& password);
bool copyOpensWith(const QString& copy, const QString& password);
// The diary key that `password` opens in the copy at `copy`; null when it opens none.
DiaryKeyPtr keyOfCopy(const QString& copy, const QString& password);
// Copies DATA.MDB, owner-only, to the file kept beside it (DATA.MDB.onceki) before a restore replaces it, in place
// of an earlier one; the next successful login removes it with removeReplacedDiary.
void keepDiaryBeforeRestore(const QString& folder);
void removeReplacedDiary(const QString& folder);
// Copies DATA.MDB byte for byte, owner-only, to DATA.MDB.bozuk before a restore replaces it while it is damaged: a
// damaged file passes no check and cannot be read as a database, but whoever mends such files may still want it. An
// earlier DATA.MDB.bozuk is moved aside under its time, never replaced.
void keepDamagedDiary(const QString& folder);
} // namespace DiaryFiles

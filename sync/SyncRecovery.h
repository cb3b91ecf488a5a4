// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery key of a synced diary: every installation publishes the recovery public key it holds, and takes up
// the one that comes after it (DiaryRecovery::adoptPublicKey: the higher generation, then the greater key), so that
// the computers settle on one recovery key, which opens the diary key of each. Only the public key travels, sealed
// with the records of a sync file; the recovery key itself is never kept anywhere.
#pragma once

#include "DiaryRecovery.h"
#include "SyncFormat.h"

class SqliteConnection;

namespace SyncRecovery {
// A RecoveryKey record's bytes: the public key and its generation.
constexpr qsizetype kRecordSize = RecoveryPublicKey::kSize + sizeof(qint64);

// Which recovery key shown on this computer stopped opening the diary when another's was taken up.
enum class Lost {
    None,
    MadeHere,  // one made here, that a key made on another computer came after
    HadAtJoin, // the one this diary had before it joined a folder whose diary held another
};

// These work inside a transaction the caller holds on `connection`, with the diary key `key`. A recovery key that
// the diary holds and sync did not put there was made here: the user was shown it on this computer.

// The record that tells the folder the diary's recovery key, when this installation has not yet published it under
// `key`: after a new one was made or taken up, and again after every change of the diary key, so that the record
// always lies in the folder under the key of today.
std::optional<SyncRecord> toPublish(const SqliteConnection& connection, const DiaryKey& key);
// Records that the RecoveryKey records among `records` were published in a file sealed under `key`.
void notePublished(const SqliteConnection& connection, const DiaryKey& key, const std::vector<SyncRecord>& records);
// Forgets what was published: this installation writes under a new id, whose folder holds nothing yet.
void forgetPublished(const SqliteConnection& connection, const DiaryKey& key);
// Takes up the recovery key of `record`, found in a member's file sealed under `key`, when it comes after the one
// held; a record of the wrong size is refused with a Failure. Says whether a key the user was shown here lost.
Lost takeUp(const SqliteConnection& connection, const DiaryKey& key, const SyncRecord& record);
// At a join the folder's diary wins, its recovery key too: the one this diary had is kept at generation 0, below any
// the folder's computers made, so that it lasts only where the folder's diary has none.
void yieldAtJoin(const SqliteConnection& connection, const DiaryKey& key);
} // namespace SyncRecovery

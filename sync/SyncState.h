// SPDX-License-Identifier: GPL-3.0-or-later
// This installation's part in a synced diary, as the one row of ESITLEME keeps it.
#pragma once

#include <QByteArray>
#include <optional>

class SqliteConnection;

struct SyncState {
    // The diary's id in sync files (SyncFileHead::diary).
    QByteArray diary;
    // The random id this installation writes under, and the folder of the sync folder it writes into.
    QByteArray installation;
    // Where the id was taken: a digest of the machine and the sync folder. A diary copied to another machine, or
    // pointed at another folder, takes a new id rather than write under one that another copy writes under.
    QByteArray place;
    // Which sync folder that place was for (SyncPlace::ofFolder); empty while unknown (kept by an older version).
    // A diary pointed at another folder publishes everything it holds there; a copy on another machine, still on
    // the same folder, need not.
    QByteArray folder;
    // The sequence number of the next file this installation writes.
    qint64 nextSequence = 1;
    // The highest entry number that has an id; entries above it are looked for when publishing.
    qint64 lastNumber = 0;
    // The id of the diary key the state was last seen with, and how many password changes that key stands after.
    QByteArray keyId;
    qint64 generation = 1;
    // The key last announced in the folder, and a digest of the name last told.
    QByteArray keyAnnounced;
    QByteArray nameDigest;
    // Files being written: the sequence number of the first and a digest of each one's bytes (32 bytes each, in
    // order of their numbers). Found in the folder with those bytes, a file is this installation's own; found with
    // others, it is not.
    std::optional<qint64> pendingSequence;
    QByteArray pendingDigest;
    // A key announced by another installation that this diary cannot open: its password record, id and generation.
    QByteArray foreignRecord;
    QByteArray foreignKeyId;
    qint64 foreignGeneration = 0;
    // Ids this installation wrote under before a restore made it take a new one, 16 bytes each: once every file
    // written under them is applied here and published again under the new id, their folders are removed.
    QByteArray retired;
};

namespace SyncStateTable {
std::optional<SyncState> load(const SqliteConnection& connection);
void save(const SqliteConnection& connection, const SyncState& state);
} // namespace SyncStateTable

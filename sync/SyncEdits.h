// SPDX-License-Identifier: GPL-3.0-or-later
// Edits in the sync folder. The versions of an entry form a graph: each edit names the versions it replaces, and the
// first version has the id of 16 zero bytes. Every installation shows the same current version, the greatest by
// (counter, writer, id) of all it knows of the entry: a version replaced by another has a smaller counter than the one
// replacing it, so the greatest is always a head, and it is the same whatever order the versions arrived in. The
// others are kept in the entry's history; a head that lost is marked as made at the same time elsewhere.
#pragma once

#include "SyncFormat.h"

#include <vector>

class SqliteConnection;

namespace SyncEdits {
constexpr qsizetype kVersionSize = SyncFormat::kIdSize;
// The id of every entry's first version.
QByteArray firstVersion();
bool replaces(const QByteArray& replaced, const QByteArray& version);

// The versions made here (or to be published again) that no own file carries yet, after row `after` in the order
// they became known, as EntryEdited records, up to `count` of them or `textBytes` of their texts; `last` is the row
// to go on after, and `complete` says none is left after it.
struct UnpublishedEdits {
    std::vector<SyncRecord> records;
    qint64 last = 0;
    bool complete = true;
};
UnpublishedEdits unpublished(const SqliteConnection& connection, const DiaryKey& key, qint64 after, std::size_t count,
                             qsizetype textBytes);
// An entry published as new is published as its first version, its edits after it: `records` of EntryAdded take the
// first version's date, time and text where the entry was edited since.
void asFirstVersions(const SqliteConnection& connection, const DiaryKey& key, std::vector<SyncRecord>& records);
// The deletion made here of `entryId`, naming the version it removed where that was an edit.
SyncRecord deletion(const SqliteConnection& connection, const QByteArray& entryId);
// Records that own file `sequence` carries the edit `record`; a file that carries an edit of an entry deleted since
// is to be rewritten.
void markPublished(const SqliteConnection& connection, qint64 sequence, const SyncRecord& record);
// Own files that hold texts of edits of entries deleted since.
std::vector<qint64> filesWithDeletedTexts(const SqliteConnection& connection);
void markRewritten(const SqliteConnection& connection, qint64 sequence);
// As SyncLedger::leaveInstallation: with `republish`, every version is published again under the next id.
void leaveInstallation(const SqliteConnection& connection, bool republish);
bool hasUnpublished(const SqliteConnection& connection);
} // namespace SyncEdits

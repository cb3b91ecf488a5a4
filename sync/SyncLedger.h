// SPDX-License-Identifier: GPL-3.0-or-later
// What the diary records of sync in its own tables: the ids of its entries and deletions, which of them this
// installation has published and in which file, and how far each other installation's files were applied.
#pragma once

#include "SyncEditApplier.h"
#include "SyncFormat.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

class SqliteConnection;

// What applying another installation's file did to the diary.
struct AppliedFile {
    qint64 entriesAdded = 0;
    qint64 entriesDeleted = 0;
    std::vector<DiaryKeyPtr> keysLearnt;
};

// Another installation as this one knows it.
struct SyncPeer {
    QByteArray installation;
    qint64 sequence = 0; // the last of its files applied
    QDateTime heard;     // when one of its files was last applied (this computer's clock)
    QString name;        // as it told it, or empty
};

namespace SyncLedger {
// Gives an id to every entry above `afterNumber` that has none: one written before sync was on (later ones get a
// random id as they are saved). Returns the highest entry number.
qint64 giveIds(const SqliteConnection& connection, qint64 afterNumber);
// Where the entries of a file were read in the diary: every entry numbered `first` to `last` that was yet to be
// published, but for those in `unopened` (damaged here, so not published). `first` is 0 when none was read.
struct EntryNumbers {
    qint64 first = 0;
    qint64 last = 0;
    std::vector<qint64> unopened;
};
// Entries this installation has yet to publish.
struct UnpublishedEntries {
    std::vector<SyncRecord> records;
    // The entries looked at; `last` is the number to go on after, the one given when none was looked at.
    EntryNumbers numbers;
    bool complete = false; // no further entry waits
    // Numbers of entries whose date or time is not of the shape a save gives (an old import made them): every
    // receiver would refuse the whole file that carried one, so they are to be kept here (keepHere).
    std::vector<qint64> unshaped;
};
// The entries numbered above `afterNumber` that this installation has yet to publish, in order, until `count` of
// them or `textBytes` of their texts; each text opened with `key`. An entry that does not open is damaged here and
// is not published, nor is one of another shape.
UnpublishedEntries unpublishedEntries(const SqliteConnection& connection, const DiaryKey& key, qint64 afterNumber,
                                      std::size_t count, qsizetype textBytes);
// Keeps the entries numbered `numbers` in this diary only: they are never published, and no longer wait to be.
void keepHere(const SqliteConnection& connection, const std::vector<qint64>& numbers);
// The entries kept here, as "date - time", oldest first.
QStringList keptHere(const SqliteConnection& connection);
// The deletions made here that this installation has yet to publish.
std::vector<SyncRecord> unpublishedDeletions(const SqliteConnection& connection);
// The words of the personal dictionary that no file of the folder has carried yet, as far as this diary knows.
std::vector<SyncRecord> unpublishedWords(const SqliteConnection& connection, const DiaryKey& key);
// Records that own file `sequence` carries `records` (the entries' texts, the deletions and the words in it). With
// `entries`, the file's entries are the ones read there and are recorded by their numbers, their ids looked up only
// when one of them was deleted since; without, by their ids (a file read back from the folder).
void markPublished(const SqliteConnection& connection, const DiaryKey& key, qint64 sequence,
                   const std::vector<SyncRecord>& records, const std::optional<EntryNumbers>& entries = {});
// Forgets everything this installation published under its id: its files now count as another installation's,
// applied up to `lastSequence`. With `republish`, every entry and deletion is published again under the next id.
void leaveInstallation(const SqliteConnection& connection, const QByteArray& installation, qint64 lastSequence,
                       bool republish);

// The entries of a file sealed for their rows before it is applied, on the guess that each of them is new here and
// takes the next number from `firstNumber` on: sealed[i] is the file's i-th entry sealed for number firstNumber + i.
struct SealedAhead {
    qint64 firstNumber = 0;
    std::vector<QByteArray> sealed;
};
SealedAhead sealAhead(const DiaryKey& key, const std::vector<SyncRecord>& records, qint64 firstNumber);

// Applies another installation's file: an entry new here is added under a new number and sealed with `key` for its
// row (or takes its seal from `ahead`, where that was made for the number it gets); a deletion removes the entry and
// is remembered, so that an entry deleted before it arrives never appears; a word joins the personal dictionary.
// A key it hands on is kept. Throws a Failure and applies nothing of a record the diary cannot take. With
// `publishAgain` (the file is one this installation wrote under an id it left), what it brings is published again.
// Edits go through `edits`, which tells what they did; without it, through an applier of this file's alone.
AppliedFile apply(const SqliteConnection& connection, const DiaryKey& key, const std::vector<SyncRecord>& records,
                  const QByteArray& installation, bool publishAgain, const SealedAhead& ahead = {},
                  SyncEditApplier* edits = nullptr);
// Whether anything waits to be published.
bool hasUnpublished(const SqliteConnection& connection);
// How far `installation`'s files were applied (0: none), and recording a new position.
qint64 position(const SqliteConnection& connection, const QByteArray& installation);
void setPosition(const SqliteConnection& connection, const QByteArray& installation, qint64 sequence,
                 const QDateTime& now);
std::vector<SyncPeer> peers(const SqliteConnection& connection, const DiaryKey& key);

// The own files that hold texts of entries deleted since (by anyone), which are to be rewritten without them.
std::vector<qint64> filesWithDeletedTexts(const SqliteConnection& connection);
bool isDeleted(const SqliteConnection& connection, const QByteArray& entryId);
void markRewritten(const SqliteConnection& connection, qint64 sequence);
} // namespace SyncLedger

// SPDX-License-Identifier: GPL-3.0-or-later
// Edits in the sync folder. The versions of an entry form a graph: each edit names the versions it replaces, and the
// first version has the id of 16 zero bytes. Every installation shows the same current version, the greatest by
// (counter, writer, id) of all it knows of the entry: a version replaced by another has a smaller counter than the one
// replacing it, so the greatest is always a head, and it is the same whatever order the versions arrived in. The
// others are kept in the entry's history; a head that lost is marked as made at the same time elsewhere.
#pragma once

#include "EntryHistory.h"
#include "SyncFormat.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <memory>

class SqliteConnection;

// What applying edits and deletions of other installations did.
struct AppliedEdits {
    qint64 edited = 0;
    // Entries whose versions forked: two computers edited them apart, and one of the heads was kept as history.
    qint64 forked = 0;
    // Edits made here of entries deleted meanwhile elsewhere, kept as new entries, as "date - time".
    QStringList keptAsNew;
};

// Applies other installations' edits inside the transaction that applies their file.
class SyncEditApplier final {
public:
    struct Context {
        // This installation, whose edits of an entry deleted elsewhere are kept as new entries.
        QByteArray own;
        // When the versions are replaced, as the history shows it (dd.MM.yyyy HH:mm:ss).
        QString replacedAt;
        // The name an installation goes by, as the history shows who replaced a version; its id where it has none.
        std::function<QString(const QByteArray& installation)> computerName;
    };

    SyncEditApplier(const SqliteConnection& connection, const DiaryKey& key, Context context);
    ~SyncEditApplier();

    // An edit of an entry deleted here changes nothing; of an entry not arrived yet, it waits, sealed, for the entry.
    // With `publishAgain`, the version is published again by this installation.
    void apply(const SyncRecord& record, bool publishAgain);
    // Before the entry `record` deletes is removed: an edit made here that the deleting installation had not seen is
    // kept as a new entry, so that the words typed are never lost, and only here, so that they appear once.
    void beforeDeletion(const SyncRecord& record);
    // Applies the edits that waited for entries that have arrived since.
    void applyWaiting();
    const AppliedEdits& done() const { return done_; }

private:
    struct Statements;

    // An entry that is here: its number, its current version and that version's writer (none for a first version).
    struct Current {
        qint64 entry;
        VersionHead head;
        QByteArray writer;
    };

    void applyKnown(const SyncRecord& record, const Current& current, bool publishAgain);
    void wait(const SyncRecord& record, bool publishAgain);
    // Whether the version is a head (no version known replaces it); nothing when its counter is not above those of
    // the versions it replaces and below those of the versions replacing it.
    std::optional<bool> placeInGraph(const SyncRecord& record) const;
    void keepAsNewEntry(qint64 entry);
    QString computerOf(const QByteArray& writer) const;

    const SqliteConnection& connection_;
    const DiaryKey& key_;
    Context context_;
    std::unique_ptr<Statements> statements_;
    AppliedEdits done_;
};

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

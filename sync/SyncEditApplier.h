// SPDX-License-Identifier: GPL-3.0-or-later
// Applies the edits and deletions of other installations' files to the versions of the entries here (SyncEdits).
#pragma once

#include "EntryHistory.h"
#include "SyncEdits.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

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

    // An entry that is here: its number, its current version and that version's writer (none for a first version),
    // and whether its row is there to hold that version's text.
    struct Current {
        qint64 entry;
        CurrentEntry stored;
        QByteArray writer;
        bool hasRow;
    };

    void applyKnown(const SyncRecord& record, const Current& current, bool publishAgain);
    void wait(const SyncRecord& record, bool publishAgain);
    void replaceCurrent(const Current& current, const EntryVersion& version, const QString& computer) const;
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The history of edited entries: an edit replaces an entry's text (and date and time) in its row and keeps the
// version it replaced, sealed, in GECMIS; SURUM names the current version of every entry that was edited.
#pragma once

#include "Vault.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

class SqliteConnection;

// What tells one version of an entry from the others: its random id (16 bytes; 16 zero bytes for the first version
// of an entry, which is never edited), its counter (0 for a first version, 1 + the greatest counter it replaces for
// an edit) and the ids of the versions it replaced, 16 bytes each, one after the other.
struct VersionHead {
    QByteArray id;
    quint64 counter = 0;
    QByteArray replaces;
};

// One version of an entry. For a version in the history, `replacedAt` (dd.MM.yyyy HH:mm:ss) and `computer` say when
// and where a newer one took its place, `concurrent` that it was made at the same time on another computer and lost
// to the version shown, and `sequence` is its row (SIRA). A version whose sealed text does not open is `damaged`: its
// id, counter, parents and sequence are known, nothing else; it is shown as damaged, never left out.
struct EntryVersion {
    QByteArray id;
    quint64 counter = 0;
    QByteArray replaces;
    QString date;
    QString time;
    QString text;
    QString replacedAt;
    QString computer;
    bool concurrent = false;
    qint64 sequence = 0;
    bool damaged = false;

    VersionHead head() const { return {id, counter, replaces}; }
};

// The version of an entry that is current, as its row and SURUM hold it: what an edit moves into the history.
struct CurrentEntry {
    VersionHead head;
    QString date;
    QString time;
    QByteArray sealed;
};

// What an edit did: the version it moved into the history and the one that is current now.
struct EditResult {
    VersionHead replaced;
    VersionHead current;
};

class EntryHistory final {
public:
    static constexpr int kIdSize = 16;
    // The id of every entry's first version.
    static QByteArray firstVersionId() { return QByteArray(kIdSize, '\0'); }

    explicit EntryHistory(QString diaryPath);

    // The earlier versions of `entry`, the newest first. A diary that was never edited has none; reading adds nothing
    // to the file.
    std::vector<EntryVersion> versions(const DiaryKey& key, qint64 entry) const;
    qint64 countVersions(qint64 entry) const;

    // Replaces the text of `entry` (and its date and time unless they are empty) in its row and keeps the version it
    // replaced in the history, marked as replaced at `replacedAt` on `computer`; all in one transaction, so that after
    // a failure or a power cut the old version is current, or the new one with the old one in the history. An entry
    // that is no longer there throws a Failure numbered FailureNumber::kNoEntryNumber; one whose text does not open
    // throws Vault::kDamagedText and is left as it is.
    EditResult edit(const DiaryKey& key, qint64 entry, const QString& date, const QString& time, const QString& text,
                    const QString& computer, const QDateTime& replacedAt = QDateTime::currentDateTime()) const;

    // The forms for work inside a transaction the caller holds on `connection` (sync applies received edits so).
    // Each brings the file's layout up to date first, as every write does.
    //
    // Moves the current version of `entry` into the history (replaced at `replacedAt` on `computer`) and makes
    // `newCurrent` current: its date, time and text in the row (the date and time kept when empty), its id, counter
    // and parents in SURUM; a version of the history made current so leaves the history. A missing entry, or one
    // whose text does not open, throws as edit does; ids no version can have throw FailureNumber::kDamagedRecord.
    static void replaceCurrent(const SqliteConnection& connection, const DiaryKey& key, qint64 entry,
                               const EntryVersion& newCurrent, const QString& computer, const QString& replacedAt);
    // The same for a caller that has read `old`, the current version of `entry`, from a file whose layout is up to
    // date (sync reads it with the entry's number, for every edit it applies).
    static void replaceCurrent(const SqliteConnection& connection, const DiaryKey& key, qint64 entry,
                               const CurrentEntry& old, const EntryVersion& newCurrent, const QString& computer,
                               const QString& replacedAt);
    // Keeps `version` in the history of `entry` without making it current (a concurrent version that lost); the
    // current version, or one the history holds already, is not added again. A missing entry throws as edit does.
    static void addToHistory(const SqliteConnection& connection, const DiaryKey& key, qint64 entry,
                             const EntryVersion& version);
    // The id, counter and parents of the current version of `entry`; a missing entry throws as edit does.
    static VersionHead currentVersion(const SqliteConnection& connection, qint64 entry);
    // Whether a version with the random id `id` is current or in the history of any entry. The first versions all
    // share the zero id: ask the form that names the entry for them.
    static bool hasVersion(const SqliteConnection& connection, const QByteArray& id);
    // Whether `entry` holds the version `id`, current or in its history, the zero id of its first version too.
    static bool hasVersion(const SqliteConnection& connection, qint64 entry, const QByteArray& id);

private:
    QString path_;
};

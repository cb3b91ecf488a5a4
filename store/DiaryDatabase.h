// SPDX-License-Identifier: GPL-3.0-or-later
// The diary database DATA.MDB: one function per row operation, each on its own connection.
#pragma once

#include "DiarySchema.h"
#include "Vault.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class SqliteConnection;

// What the entry list needs of an entry: its number and its date, never its text.
struct EntrySummary {
    qint64 number = 0;
    QString date;
};

struct Entry {
    qint64 number = 0;
    QString date;
    QString time;
    QByteArray sealedText;

    EntryPlace place() const { return {number, date, time}; }
};

// An entry to be added by addEntries: its date and time texts and its text in UTF-8.
struct NewEntry {
    QString date;
    QString time;
    QByteArray text;
};

// What addEntries did: entries added, and entries left out because the diary holds them already.
struct AddedEntries {
    qint64 added = 0;
    qint64 skipped = 0;
};

// Told how far long work has come, `done` of `total` steps; answering false stops the work.
using StoreProgress = std::function<bool(qint64 done, qint64 total)>;

class DiaryDatabase final {
public:
    explicit DiaryDatabase(QString filePath);
    static DiaryDatabase inFolder(const QString& folder);

    const QString& path() const { return path_; }

    // Opens the file and reads its schema; a missing or foreign file throws. Every write throws, and writes nothing,
    // when the file is of a newer layout than this program knows (DiarySchema::refuseNewer).
    void probe() const;

    bool hasPasswordRecord() const;
    // The record of the first Admin row; a missing row or an empty value throws.
    QByteArray firstPasswordRecord() const;
    void addPasswordRecord(const QByteArray& record) const;
    void rewriteFirstPasswordRecord(const QByteArray& record) const;
    // Changes the password: a new random diary key sealed under `newPassword`, at a cost no lower than the old
    // record's, then replaceDiaryKey. Returns the new key, for the rest of the session.
    DiaryKeyPtr changePassword(const DiaryKey& oldKey, const QString& newPassword) const;
    // Re-seals every text of DiarySchema::kSealedTables from `oldKey` to `newKey` and rewrites the first Admin row
    // with `newRecord`, all in one transaction: on a failure or a crash the diary keeps either the old record and key
    // or the new ones. The recovery key, when the diary has one, opens `newKey` from then on (DiaryRecovery). An entry
    // that does not open with `oldKey` is damaged already and is left as it is. A synced diary keeps `oldKey` among its
    // older keys (OlderKeys), so that the sync files sealed under it still open. `alongside`, when given, writes more
    // rows in the same transaction, so that they are kept with the new key or not at all (a join keeps the diary it
    // joins and its folder so).
    void replaceDiaryKey(const DiaryKey& oldKey, const DiaryKey& newKey, const QByteArray& newRecord,
                         const std::function<void(const SqliteConnection&)>& alongside = {}) const;

    std::vector<EntrySummary> listEntries() const;
    Entry fetchEntry(qint64 number) const;
    // The entries of `numbers` that are there, in that order, read on one connection: a list of many entries costs
    // one opening of the file, not one each. A number with no entry is left out.
    std::vector<Entry> fetchEntries(const std::vector<qint64>& numbers) const;
    qint64 countEntries() const;
    // The lowest and highest entry number, both 0 in an empty diary: two steps down the table's tree, where counting
    // its rows reads all of it.
    struct NumberSpan {
        qint64 lowest = 0;
        qint64 highest = 0;
    };
    NumberSpan entryNumberSpan() const;
    // Calls `visit` with every entry, the highest number (the latest written) first, until it returns false. The rows
    // are read in batches on one read-only connection that holds no lock between batches, so a long walk (a search)
    // never keeps a save waiting. A missing date, time or text is handed on empty: such an entry does not open.
    void walkEntriesNewestFirst(const std::function<bool(const Entry&)>& visit) const;
    // walkEntriesNewestFirst the other way round: the lowest number (the first written) first.
    void walkEntriesOldestFirst(const std::function<bool(const Entry&)>& visit) const;
    // Which of `entries` the diary holds already: an entry with the same date, time and text. Each stored entry
    // stands for one of them only, so an entry written twice and brought in twice is there twice. A stored entry
    // that does not open with `key` has no text to compare and matches none.
    std::vector<bool> findStoredEntries(const DiaryKey& key, const std::vector<NewEntry>& entries) const;
    // Adds, in their order and with new numbers, the entries of `entries` that findStoredEntries does not find,
    // each sealed under `key` for its row, all in one transaction: a failure, a crash or a stop adds none of them.
    // `progress` hears how many entries were looked at; when it answers false nothing is added and nothing returned.
    std::optional<AddedEntries> addEntries(const DiaryKey& key, const std::vector<NewEntry>& entries,
                                           const StoreProgress& progress = {}) const;
    // Seals `text` under `key` for the row it goes into and adds that row, in one transaction; returns its number.
    qint64 addEntry(const QString& date, const QString& time, const DiaryKey& key, const QString& text) const;
    void deleteEntry(qint64 number) const;

    std::optional<QString> firstBackupStamp() const;
    void addBackupStamp(const QString& stamp) const;

    // The sealed draft of an entry not yet saved, in the table TASLAK that the program adds on the first write that
    // needs it (DiarySchema), so that diaries and backups laid before it keep opening. A diary without the table holds
    // no draft; reading never adds it.
    std::optional<QByteArray> sealedDraft() const;
    void writeSealedDraft(const QByteArray& sealed) const;
    void deleteDraft() const;

    // The user's own words for the spelling check, sealed as one text, in the table SOZLUK that the program adds on the
    // first write, as the draft's. A diary without the table holds none.
    std::optional<QByteArray> sealedPersonalWords() const;
    void writeSealedPersonalWords(const QByteArray& sealed) const;

    // The program's own settings, by name, each value sealed for its name (DiarySettings), in the table AYAR that the
    // program adds on the first write, as the draft's. A diary without the table, or with the plain values of an
    // older layout, holds none.
    std::optional<QByteArray> sealedSetting(const QString& name) const;
    // sealedSetting inside a transaction the caller holds on `connection`.
    static std::optional<QByteArray> sealedSetting(const SqliteConnection& connection, const QString& name);
    void writeSealedSetting(const QString& name, const QByteArray& sealed) const;
    // Settings by name with their sealed values, kept in one transaction: a group of settings is whole after a
    // failure or a power cut, all of it new or all of it old.
    using SealedSettings = std::vector<std::pair<QString, QByteArray>>;
    void writeSealedSettings(const SealedSettings& settings) const;
    // writeSealedSettings inside a transaction the caller holds on `connection`, with rows of its own.
    static void writeSealedSettings(const SqliteConnection& connection, const SealedSettings& settings);

    // Throws unless the file opens, passes SQLite's integrity check and holds the diary's three tables.
    static void verifyDiaryFile(const QString& path);
    // verifyDiaryFile, and the first Admin row must be a well-formed password record, so that a login can open it,
    // and the layout one this program knows, so that it can write to it.
    static void verifyRestorableDiary(const QString& path);

private:
    QString path_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryDatabase.h"

#include "DiaryRecovery.h"
#include "DiarySchema.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "OlderKeys.h"
#include "ProgramFolder.h"
#include "SqliteConnection.h"

#include <QHash>

#include <limits>
#include <string>

namespace {
using FailureNumber::kNoCurrentRow;
using FailureNumber::kNullValue;
constexpr int kNotADiary = FailureNumber::kSqliteNotADatabase;

[[noreturn]] void throwNoRow(const QString& table) {
    throw Failure(kNoCurrentRow, QStringLiteral("%1 tablosunda istenen kayıt yok.").arg(table));
}

bool hasTable(const SqliteConnection& connection, const QString& name) {
    return DiarySchema::hasTable(connection, name.toLatin1().constData());
}

std::optional<QByteArray> readOneRow(const SqliteConnection& connection, const QString& table) {
    if (!hasTable(connection, table))
        return std::nullopt;
    SqliteStatement query(connection,
                          QStringLiteral("SELECT VERI FROM %1 WHERE id = 1").arg(table).toUtf8().constData());
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return query.blob(0);
}

void writeOneRow(const SqliteConnection& connection, const QString& table, const QByteArray& sealed) {
    SqliteTransaction transaction(connection);
    DiarySchema::bringUpToDate(connection);
    SqliteStatement write(
        connection,
        QStringLiteral("INSERT OR REPLACE INTO %1 (id, VERI) VALUES (1, ?)").arg(table).toUtf8().constData());
    write.bind(1, sealed);
    write.run();
    transaction.commit();
}

// A row of a sealed table as the password change reads it: its rowid, the place its text is sealed for, the text.
struct SealedRow {
    qint64 rowid = 0;
    EntryPlace place;
    QByteArray sealed;
};

// Seals every text of `table` again, from `oldKey` to `newKey`. The rows are read in batches by rowid, so that no
// statement reads the table while it is being updated.
void resealTable(const SqliteConnection& connection, const SealedTable& table, const DiaryKey& oldKey,
                 const DiaryKey& newKey) {
    constexpr qint64 kBatch = 256;
    if (!DiarySchema::hasTable(connection, table.name))
        return;
    const QString name = QString::fromLatin1(table.name);
    SqliteStatement batch(connection,
                          QStringLiteral("SELECT rowid, %1, VERI FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT ?")
                              .arg(QString::fromLatin1(table.placeColumns), name)
                              .toUtf8()
                              .constData());
    SqliteStatement update(connection,
                           QStringLiteral("UPDATE %1 SET VERI = ? WHERE rowid = ?").arg(name).toUtf8().constData());
    SqliteStatement remove(connection, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(name).toUtf8().constData());
    std::vector<SealedRow> rows;
    for (qint64 after = std::numeric_limits<qint64>::min();;) {
        rows.clear();
        batch.reset();
        batch.bind(1, after);
        batch.bind(2, kBatch);
        while (batch.step())
            rows.push_back(
                {batch.integer(0), {batch.integer(1), batch.text(2), batch.text(3), table.kind}, batch.blob(4)});
        batch.reset();
        if (rows.empty())
            return;
        for (const SealedRow& row : rows) {
            std::optional<QByteArray> resealed;
            try {
                resealed = Vault::Kodla(newKey, Vault::coz(oldKey, row.sealed, row.place), row.place);
            } catch (const Failure& failure) {
                if (failure.number() != Vault::kDamagedText)
                    throw;
            }
            if (resealed) {
                update.reset();
                update.bind(1, *resealed);
                update.bind(2, row.rowid);
                update.run();
            } else if (!table.keepsUnopened) {
                remove.reset();
                remove.bind(1, row.rowid);
                remove.run();
            }
        }
        after = rows.back().rowid;
    }
}

// Whether `text` is the ASCII text `utf8` spells; false for any other text, also when it would be equal.
bool isAsciiText(const QString& text, QByteArrayView utf8) {
    if (text.size() != utf8.size())
        return false;
    for (qsizetype i = 0; i < utf8.size(); ++i)
        if (static_cast<unsigned char>(utf8[i]) >= 0x80 || text[i].unicode() != static_cast<unsigned char>(utf8[i]))
            return false;
    return true;
}

// Reads the text of `column` into `out`, sharing `previous` when it holds the same text, as the entries of one day
// do, so that no string is made for it.
void readText(const SqliteStatement& row, int column, QString& out, const QString* previous) {
    const QByteArrayView utf8 = row.utf8(column);
    if (previous && isAsciiText(*previous, utf8))
        out = *previous;
    else
        out = QString::fromUtf8(utf8);
}

// Reads every entry in batches of `batchSize` in the order of `first` and `next` (which takes the last number read
// and the batch size), handing each to `visit` until it answers false. See walkEntriesNewestFirst.
void walkEntries(const QString& path, const char* first, const char* next,
                 const std::function<bool(const Entry&)>& visit) {
    constexpr qint64 kBatch = 512;
    SqliteConnection connection(path, SqliteConnection::Mode::ReadOnly);
    SqliteStatement firstBatch(connection, first);
    SqliteStatement nextBatch(connection, next);
    // The entries of a batch are read into the same slots batch after batch: their sealed texts' buffers are
    // reused, and a date like the one of the row before is shared with it.
    std::vector<Entry> entries(kBatch);
    firstBatch.bind(1, kBatch);
    nextBatch.bind(2, kBatch);
    for (SqliteStatement* batch = &firstBatch;; batch = &nextBatch) {
        std::size_t read = 0;
        while (read < entries.size() && batch->step()) {
            Entry& entry = entries[read];
            entry.number = batch->integer(0);
            readText(*batch, 1, entry.date, read > 0 ? &entries[read - 1].date : nullptr);
            entry.time = batch->text(2);
            batch->readBlob(3, entry.sealedText);
            ++read;
        }
        // The reset ends the read, so the visits run without a lock on the file.
        batch->reset();
        if (read == 0)
            return;
        for (std::size_t i = 0; i < read; ++i)
            if (!visit(entries[i]))
                return;
        nextBatch.bind(1, entries[read - 1].number);
    }
}

// findStoredEntries on an open connection, so that addEntries can ask inside its transaction.
std::vector<bool> markStored(const SqliteConnection& connection, const DiaryKey& key,
                             const std::vector<NewEntry>& entries) {
    std::vector<bool> stored(entries.size(), false);
    if (entries.empty())
        return stored;
    // Only stored entries with the date and time of one of `entries` are opened. The index of them is made when the
    // diary turns out to hold an entry at all.
    QHash<std::pair<QString, QString>, std::vector<std::size_t>> byPlace;
    SqliteStatement rows(connection, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT ORDER BY SAY");
    QByteArray plain;
    while (rows.step()) {
        if (byPlace.isEmpty()) {
            byPlace.reserve(qsizetype(entries.size()));
            for (std::size_t i = 0; i < entries.size(); ++i)
                byPlace[{entries[i].date, entries[i].time}].push_back(i);
        }
        const EntryPlace place{rows.integer(0), rows.text(1), rows.text(2)};
        const auto candidates = byPlace.constFind({place.date, place.time});
        if (candidates == byPlace.cend())
            continue;
        try {
            Vault::cozUtf8(key, rows.blob(3), place, plain);
        } catch (const Failure& failure) {
            if (failure.number() != Vault::kDamagedText)
                throw;
            continue;
        }
        for (const std::size_t i : *candidates) {
            if (!stored[i] && entries[i].text == plain) {
                stored[i] = true;
                break;
            }
        }
    }
    Vault::wipe(plain.data(), std::size_t(plain.size()));
    return stored;
}

void requireNotNull(const SqliteStatement& row, int column, const char* name) {
    if (row.isNull(column))
        throw Failure(kNullValue, QStringLiteral("%1 alanı boş (NULL).").arg(QLatin1String(name)));
}
} // namespace

DiaryDatabase::DiaryDatabase(QString filePath)
    : path_(std::move(filePath)) {}

DiaryDatabase DiaryDatabase::inFolder(const QString& folder) {
    return DiaryDatabase(ProgramFolder(folder).diaryFile());
}

void DiaryDatabase::probe() const {
    SqliteConnection connection(path_);
    SqliteStatement schema(connection, "SELECT count(*) FROM sqlite_master");
    schema.step();
}

bool DiaryDatabase::hasPasswordRecord() const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT 1 FROM Admin LIMIT 1");
    return query.step();
}

QByteArray DiaryDatabase::firstPasswordRecord() const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT pass FROM Admin ORDER BY rowid LIMIT 1");
    if (!query.step())
        throwNoRow(QStringLiteral("Admin"));
    requireNotNull(query, 0, "pass");
    return query.blob(0);
}

void DiaryDatabase::addPasswordRecord(const QByteArray& record) const {
    SqliteConnection connection(path_);
    DiarySchema::refuseNewer(connection);
    SqliteStatement insert(connection, "INSERT INTO Admin (pass) VALUES (?)");
    insert.bind(1, record);
    insert.run();
}

void DiaryDatabase::rewriteFirstPasswordRecord(const QByteArray& record) const {
    SqliteConnection connection(path_);
    DiarySchema::refuseNewer(connection);
    SqliteStatement update(connection,
                           "UPDATE Admin SET pass = ? WHERE rowid = (SELECT rowid FROM Admin ORDER BY rowid LIMIT 1)");
    update.bind(1, record);
    update.run();
    if (connection.changes() == 0)
        throwNoRow(QStringLiteral("Admin"));
}

DiaryKeyPtr DiaryDatabase::changePassword(const DiaryKey& oldKey, const QString& newPassword) const {
    const PasswordCost cost = PasswordCost::atLeast(Vault::passwordRecordCost(firstPasswordRecord()), PasswordCost{});
    DiaryKeyPtr newKey = DiaryKey::random();
    replaceDiaryKey(oldKey, *newKey, Vault::createPasswordRecord(newPassword, *newKey, cost));
    return newKey;
}

void DiaryDatabase::replaceDiaryKey(const DiaryKey& oldKey, const DiaryKey& newKey, const QByteArray& newRecord,
                                    const std::function<void(const SqliteConnection&)>& alongside) const {
    SqliteConnection connection(path_);
    SqliteTransaction transaction(connection);
    DiarySchema::refuseNewer(connection);
    for (const SealedTable& table : DiarySchema::kSealedTables)
        resealTable(connection, table, oldKey, newKey);
    DiaryRecovery::sealNewDiaryKey(connection, oldKey, newKey);
    if (OlderKeys::areKept(connection))
        OlderKeys::add(connection, newKey, oldKey);
    SqliteStatement admin(connection,
                          "UPDATE Admin SET pass = ? WHERE rowid = (SELECT rowid FROM Admin ORDER BY rowid LIMIT 1)");
    admin.bind(1, newRecord);
    admin.run();
    if (connection.changes() == 0)
        throwNoRow(QStringLiteral("Admin"));
    if (alongside)
        alongside(connection);
    transaction.commit();
}

std::vector<EntrySummary> DiaryDatabase::listEntries() const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT SAY, TARIH FROM HAYAT ORDER BY SAY");
    std::vector<EntrySummary> entries;
    // The entries of one day follow each other and share one date text: a list of 100 000 entries then makes a
    // third of the strings.
    std::string lastDate;
    while (query.step()) {
        requireNotNull(query, 1, "TARIH");
        const QByteArrayView date = query.utf8(1);
        if (entries.empty() || date != QByteArrayView(lastDate)) {
            lastDate.assign(date.data(), std::size_t(date.size()));
            entries.push_back({query.integer(0), QString::fromUtf8(date)});
        } else {
            entries.push_back({query.integer(0), entries.back().date});
        }
    }
    return entries;
}

Entry DiaryDatabase::fetchEntry(qint64 number) const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?");
    query.bind(1, number);
    if (!query.step())
        throwNoRow(QStringLiteral("HAYAT"));
    requireNotNull(query, 2, "VERI");
    return {number, query.text(0), query.text(1), query.blob(2)};
}

std::vector<Entry> DiaryDatabase::fetchEntries(const std::vector<qint64>& numbers) const {
    std::vector<Entry> entries;
    if (numbers.empty())
        return entries;
    SqliteConnection connection(path_, SqliteConnection::Mode::ReadOnly);
    SqliteStatement query(connection, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?");
    for (const qint64 number : numbers) {
        query.reset();
        query.bind(1, number);
        if (!query.step())
            continue;
        requireNotNull(query, 2, "VERI");
        entries.push_back({number, query.text(0), query.text(1), query.blob(2)});
    }
    return entries;
}

qint64 DiaryDatabase::countEntries() const {
    SqliteConnection connection(path_, SqliteConnection::Mode::ReadOnly);
    SqliteStatement query(connection, "SELECT count(*) FROM HAYAT");
    query.step();
    return query.integer(0);
}

DiaryDatabase::NumberSpan DiaryDatabase::entryNumberSpan() const {
    SqliteConnection connection(path_, SqliteConnection::Mode::ReadOnly);
    // Two queries in one: SQLite finds min() and max() in the tree only when each stands alone.
    SqliteStatement query(connection, "SELECT coalesce((SELECT min(SAY) FROM HAYAT), 0), "
                                      "coalesce((SELECT max(SAY) FROM HAYAT), 0)");
    query.step();
    return {query.integer(0), query.integer(1)};
}

void DiaryDatabase::walkEntriesNewestFirst(const std::function<bool(const Entry&)>& visit) const {
    walkEntries(path_, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT ORDER BY SAY DESC LIMIT ?",
                "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT WHERE SAY < ? ORDER BY SAY DESC LIMIT ?", visit);
}

void DiaryDatabase::walkEntriesOldestFirst(const std::function<bool(const Entry&)>& visit) const {
    walkEntries(path_, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT ORDER BY SAY LIMIT ?",
                "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT WHERE SAY > ? ORDER BY SAY LIMIT ?", visit);
}

std::vector<bool> DiaryDatabase::findStoredEntries(const DiaryKey& key, const std::vector<NewEntry>& entries) const {
    SqliteConnection connection(path_, SqliteConnection::Mode::ReadOnly);
    return markStored(connection, key, entries);
}

std::optional<AddedEntries> DiaryDatabase::addEntries(const DiaryKey& key, const std::vector<NewEntry>& entries,
                                                      const StoreProgress& progress) const {
    constexpr std::size_t kProgressEvery = 256;
    const qint64 total = qint64(entries.size());
    SqliteConnection connection(path_);
    SqliteTransaction transaction(connection);
    DiarySchema::refuseNewer(connection);
    // Asked inside the transaction, so that no save in between can make an entry a duplicate unseen.
    const std::vector<bool> stored = markStored(connection, key, entries);
    qint64 number = DiarySchema::nextEntryNumber(connection);
    SqliteStatement insert(connection, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)");
    AddedEntries tally;
    QByteArray sealed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(qint64(i), total))
            return std::nullopt;
        if (stored[i]) {
            ++tally.skipped;
            continue;
        }
        const NewEntry& entry = entries[i];
        insert.reset();
        insert.bind(1, number);
        insert.bind(2, entry.date);
        insert.bind(3, entry.time);
        sealed = Vault::KodlaUtf8(key, entry.text, {number, entry.date, entry.time});
        insert.bindUnowned(4, sealed);
        insert.run();
        ++number;
        ++tally.added;
    }
    if (progress && !progress(total, total))
        return std::nullopt;
    transaction.commit();
    return tally;
}

qint64 DiaryDatabase::addEntry(const QString& date, const QString& time, const DiaryKey& key,
                               const QString& text) const {
    SqliteConnection connection(path_);
    SqliteTransaction transaction(connection);
    DiarySchema::refuseNewer(connection);
    const qint64 number = DiarySchema::nextEntryNumber(connection);
    SqliteStatement insert(connection, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)");
    insert.bind(1, number);
    insert.bind(2, date);
    insert.bind(3, time);
    insert.bind(4, Vault::Kodla(key, text, {number, date, time}));
    insert.run();
    transaction.commit();
    return number;
}

void DiaryDatabase::deleteEntry(qint64 number) const {
    SqliteConnection connection(path_);
    DiarySchema::refuseNewer(connection);
    SqliteStatement remove(connection, "DELETE FROM HAYAT WHERE SAY = ?");
    remove.bind(1, number);
    remove.run();
    if (connection.changes() == 0)
        throwNoRow(QStringLiteral("HAYAT"));
}

std::optional<QString> DiaryDatabase::firstBackupStamp() const {
    SqliteConnection connection(path_);
    SqliteStatement query(connection, "SELECT YTARIHI FROM YEDEK ORDER BY rowid LIMIT 1");
    if (!query.step())
        return std::nullopt;
    requireNotNull(query, 0, "YTARIHI");
    return query.text(0);
}

void DiaryDatabase::addBackupStamp(const QString& stamp) const {
    SqliteConnection connection(path_);
    DiarySchema::refuseNewer(connection);
    SqliteStatement insert(connection, "INSERT INTO YEDEK (YTARIHI) VALUES (?)");
    insert.bind(1, stamp);
    insert.run();
}

std::optional<QByteArray> DiaryDatabase::sealedDraft() const {
    SqliteConnection connection(path_);
    return readOneRow(connection, QStringLiteral("TASLAK"));
}

void DiaryDatabase::writeSealedDraft(const QByteArray& sealed) const {
    SqliteConnection connection(path_);
    writeOneRow(connection, QStringLiteral("TASLAK"), sealed);
}

void DiaryDatabase::deleteDraft() const {
    SqliteConnection connection(path_);
    if (!hasTable(connection, QStringLiteral("TASLAK")))
        return;
    DiarySchema::refuseNewer(connection);
    SqliteStatement remove(connection, "DELETE FROM TASLAK");
    remove.run();
}

std::optional<QByteArray> DiaryDatabase::sealedPersonalWords() const {
    SqliteConnection connection(path_);
    return readOneRow(connection, QStringLiteral("SOZLUK"));
}

void DiaryDatabase::writeSealedPersonalWords(const QByteArray& sealed) const {
    SqliteConnection connection(path_);
    writeOneRow(connection, QStringLiteral("SOZLUK"), sealed);
}

std::optional<QByteArray> DiaryDatabase::sealedSetting(const QString& name) const {
    return sealedSetting(SqliteConnection(path_), name);
}

std::optional<QByteArray> DiaryDatabase::sealedSetting(const SqliteConnection& connection, const QString& name) {
    // A diary before sealed settings holds none: its plain values are never read.
    if (DiarySchema::version(connection) < 2 || !hasTable(connection, QStringLiteral("AYAR")))
        return std::nullopt;
    SqliteStatement query(connection, "SELECT VERI FROM AYAR WHERE AD = ?");
    query.bind(1, name);
    if (!query.step())
        return std::nullopt;
    requireNotNull(query, 0, "VERI");
    return query.blob(0);
}

void DiaryDatabase::writeSealedSetting(const QString& name, const QByteArray& sealed) const {
    writeSealedSettings({{name, sealed}});
}

void DiaryDatabase::writeSealedSettings(const SealedSettings& settings) const {
    SqliteConnection connection(path_);
    SqliteTransaction transaction(connection);
    writeSealedSettings(connection, settings);
    transaction.commit();
}

void DiaryDatabase::writeSealedSettings(const SqliteConnection& connection, const SealedSettings& settings) {
    DiarySchema::bringUpToDate(connection);
    SqliteStatement write(connection, "INSERT OR REPLACE INTO AYAR (AD, VERI) VALUES (?, ?)");
    for (const auto& [name, sealed] : settings) {
        write.reset();
        write.bind(1, name);
        write.bind(2, sealed);
        write.run();
    }
}

void DiaryDatabase::verifyDiaryFile(const QString& path) {
    SqliteConnection connection(path, SqliteConnection::Mode::ReadOnly);
    SqliteStatement integrity(connection, "PRAGMA integrity_check");
    if (!integrity.step() || integrity.text(0) != QLatin1String("ok"))
        throw Failure(kNotADiary, QStringLiteral("Veri tabanı bozuk: %1 (%2)").arg(integrity.text(0), path));
    SqliteStatement tables(connection, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                       "('Admin', 'HAYAT', 'YEDEK')");
    tables.step();
    if (tables.integer(0) != 3)
        throw Failure(kNotADiary, QStringLiteral("Bu dosya bir Türvük veri tabanı değil (%1)").arg(path));
}

void DiaryDatabase::verifyRestorableDiary(const QString& path) {
    verifyDiaryFile(path);
    SqliteConnection connection(path, SqliteConnection::Mode::ReadOnly);
    DiarySchema::refuseNewer(connection);
    SqliteStatement query(connection, "SELECT pass FROM Admin ORDER BY rowid LIMIT 1");
    try {
        if (!query.step())
            throwNoRow(QStringLiteral("Admin"));
        requireNotNull(query, 0, "pass");
        Vault::passwordRecordCost(query.blob(0));
    } catch (const Failure& failure) {
        throw Failure(failure.number(),
                      QStringLiteral("Şifre kaydı yok ya da bozuk: %1 (%2)").arg(failure.description(), path));
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryHistory.h"

#include "DiarySchema.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "HistoryPayload.h"
#include "SqliteConnection.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
// A version is sealed for its entry and its id: it opens neither in another entry's history nor as another version
// of the same entry, and its kind keeps it from opening as an entry.
EntryPlace versionPlace(qint64 entry, const QByteArray& id) {
    return {entry, QString::fromLatin1(id.toHex().toUpper()), QString(), SealedKind::History};
}

// Opens the history row's sealed payload into `version`, or marks it damaged.
void openVersion(const DiaryKey& key, qint64 entry, const QByteArray& sealed, EntryVersion& version) {
    QByteArray plain;
    try {
        Vault::cozUtf8(key, sealed, versionPlace(entry, version.id), plain);
        version.damaged = !HistoryPayload::read(plain, version);
    } catch (const Failure& failure) {
        if (failure.number() != Vault::kDamagedText)
            throw;
        version.damaged = true;
    }
    Vault::wipe(plain.data(), std::size_t(plain.size()));
}

[[noreturn]] void throwNoEntry(qint64 entry) {
    throw Failure(FailureNumber::kNoEntryNumber,
                  QStringLiteral("Düzeltilen kayıt (%1) artık günlükte yok; silinmiş olabilir.").arg(entry));
}

// An id a version can carry: 16 bytes, the zero id only for a first version, parents a whole number of ids.
void requireWellFormed(const VersionHead& head) {
    const bool first = head.id == EntryHistory::firstVersionId();
    if (head.id.size() != EntryHistory::kIdSize || head.replaces.size() % EntryHistory::kIdSize != 0 ||
        (first && (head.counter != 0 || !head.replaces.isEmpty())))
        throw Failure(FailureNumber::kDamagedRecord, QStringLiteral("Kaydın bir sürümünün kimliği bozuk."));
}

QByteArray randomVersionId() {
    QByteArray id(EntryHistory::kIdSize, '\0');
    do
        QRandomGenerator::system()->generate(id.begin(), id.end());
    while (id == EntryHistory::firstVersionId());
    return id;
}

bool entryExists(const SqliteConnection& connection, qint64 entry) {
    SqliteStatement row(connection, "SELECT 1 FROM HAYAT WHERE SAY = ?");
    row.bind(1, entry);
    return row.step();
}

// Keeps `version` in the history of `entry`, its sealed payload `payload`, which is wiped then.
void insertVersion(const SqliteConnection& connection, const DiaryKey& key, qint64 entry, const EntryVersion& version,
                   QByteArray payload) {
    // A version the history holds already (a record applied twice) is the same version: it stays as it is.
    SqliteStatement insert(connection, "INSERT INTO GECMIS (SAY, KIMLIK, SAYAC, ONCEKI, VERI) VALUES (?, ?, ?, ?, ?)"
                                       " ON CONFLICT (KIMLIK, SAY) DO NOTHING");
    insert.bind(1, entry);
    insert.bind(2, version.id);
    insert.bind(3, qint64(version.counter));
    insert.bind(4, version.replaces);
    insert.bind(5, Vault::KodlaUtf8(key, payload, versionPlace(entry, version.id)));
    Vault::wipe(payload.data(), std::size_t(payload.size()));
    insert.run();
}

void writeCurrentRow(const SqliteConnection& connection, const DiaryKey& key, qint64 entry, const CurrentEntry& old,
                     const EntryVersion& current) {
    const QString date = current.date.isEmpty() ? old.date : current.date;
    const QString time = current.time.isEmpty() ? old.time : current.time;
    SqliteStatement update(connection, "UPDATE HAYAT SET TARIH = ?, SAAT = ?, VERI = ? WHERE SAY = ?");
    update.bind(1, date);
    update.bind(2, time);
    update.bind(3, Vault::Kodla(key, current.text, {entry, date, time}));
    update.bind(4, entry);
    update.run();
    SqliteStatement head(connection, "INSERT OR REPLACE INTO SURUM (SAY, KIMLIK, SAYAC, ONCEKI) VALUES (?, ?, ?, ?)");
    head.bind(1, entry);
    head.bind(2, current.id);
    head.bind(3, qint64(current.counter));
    head.bind(4, current.replaces);
    head.run();
    // The version that is current now is no longer an earlier one.
    SqliteStatement out(connection, "DELETE FROM GECMIS WHERE KIMLIK = ? AND SAY = ?");
    out.bind(1, current.id);
    out.bind(2, entry);
    out.run();
}

// The current version of `entry` as SURUM names it, in a file that has the table.
VersionHead storedHead(const SqliteConnection& connection, qint64 entry) {
    SqliteStatement head(connection, "SELECT KIMLIK, SAYAC, ONCEKI FROM SURUM WHERE SAY = ?");
    head.bind(1, entry);
    if (!head.step())
        return {EntryHistory::firstVersionId(), 0, {}};
    return {head.blob(0), quint64(head.integer(1)), head.blob(2)};
}

// The version of `entry` that is current before an edit, in a file that has the history's tables.
CurrentEntry readCurrent(const SqliteConnection& connection, qint64 entry) {
    CurrentEntry current;
    {
        SqliteStatement row(connection, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?");
        row.bind(1, entry);
        if (!row.step())
            throwNoEntry(entry);
        current.date = row.text(0);
        current.time = row.text(1);
        current.sealed = row.blob(2);
    }
    current.head = storedHead(connection, entry);
    return current;
}

bool replacesVersion(const QByteArray& replaces, const QByteArray& id) {
    for (qsizetype at = 0; at + EntryHistory::kIdSize <= replaces.size(); at += EntryHistory::kIdSize)
        if (QByteArrayView(replaces).sliced(at, EntryHistory::kIdSize) == QByteArrayView(id))
            return true;
    return false;
}

// The current version `old` as the history keeps it once `current` replaces it, but for its text.
EntryVersion replacedVersion(const CurrentEntry& old, const EntryVersion& current, const QString& computer,
                             const QString& replacedAt) {
    EntryVersion replaced;
    replaced.id = old.head.id;
    replaced.counter = old.head.counter;
    replaced.replaces = old.head.replaces;
    replaced.date = old.date;
    replaced.time = old.time;
    replaced.replacedAt = replacedAt;
    replaced.computer = computer;
    // A current version that the new one does not replace was made at the same time elsewhere and lost to it.
    replaced.concurrent = !replacesVersion(current.replaces, old.head.id);
    return replaced;
}

// Moves `old` into the history of `entry`, replaced at `replacedAt` on `computer`, and makes `current` current.
void replaceRow(const SqliteConnection& connection, const DiaryKey& key, qint64 entry, const CurrentEntry& old,
                const EntryVersion& current, const QString& computer, const QString& replacedAt) {
    const EntryVersion replaced = replacedVersion(old, current, computer, replacedAt);
    // The old text goes from its row into the payload as the UTF-8 it was sealed as, never a QString.
    QByteArray text;
    Vault::cozUtf8(key, old.sealed, {entry, old.date, old.time}, text);
    insertVersion(connection, key, entry, replaced, HistoryPayload::of(replaced, text));
    Vault::wipe(text.data(), std::size_t(text.size()));
    writeCurrentRow(connection, key, entry, old, current);
}

// A version that replaces another: well formed, and never a first version.
void requireReplacing(const VersionHead& head) {
    requireWellFormed(head);
    if (head.id == EntryHistory::firstVersionId())
        throw Failure(FailureNumber::kDamagedRecord, QStringLiteral("Kaydın bir sürümünün kimliği bozuk."));
}

bool hasHistoryTables(const SqliteConnection& connection) {
    return DiarySchema::hasTable(connection, "GECMIS") && DiarySchema::hasTable(connection, "SURUM");
}
} // namespace

EntryHistory::EntryHistory(QString diaryPath)
    : path_(std::move(diaryPath)) {}

std::vector<EntryVersion> EntryHistory::versions(const DiaryKey& key, qint64 entry) const {
    SqliteConnection connection(path_, SqliteConnection::Mode::ReadOnly);
    std::vector<EntryVersion> found;
    if (!hasHistoryTables(connection))
        return found;
    SqliteStatement rows(connection, "SELECT SIRA, KIMLIK, SAYAC, ONCEKI, VERI FROM GECMIS WHERE SAY = ?"
                                     " ORDER BY SIRA DESC");
    rows.bind(1, entry);
    while (rows.step()) {
        EntryVersion version;
        version.sequence = rows.integer(0);
        version.id = rows.blob(1);
        version.counter = quint64(rows.integer(2));
        version.replaces = rows.blob(3);
        openVersion(key, entry, rows.blob(4), version);
        found.push_back(std::move(version));
    }
    return found;
}

qint64 EntryHistory::countVersions(qint64 entry) const {
    SqliteConnection connection(path_, SqliteConnection::Mode::ReadOnly);
    if (!hasHistoryTables(connection))
        return 0;
    SqliteStatement count(connection, "SELECT count(*) FROM GECMIS WHERE SAY = ?");
    count.bind(1, entry);
    count.step();
    return count.integer(0);
}

EditResult EntryHistory::edit(const DiaryKey& key, qint64 entry, const QString& date, const QString& time,
                              const QString& text, const QString& computer, const QDateTime& replacedAt) const {
    SqliteConnection connection(path_);
    SqliteTransaction transaction(connection);
    DiarySchema::bringUpToDate(connection);
    const CurrentEntry old = readCurrent(connection, entry);
    const VersionHead& replaced = old.head;
    EntryVersion current;
    current.id = randomVersionId();
    current.counter = replaced.counter + 1;
    current.replaces = replaced.id;
    current.date = date;
    current.time = time;
    current.text = text;
    replaceRow(connection, key, entry, old, current, computer,
               replacedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    transaction.commit();
    return {replaced, current.head()};
}

void EntryHistory::replaceCurrent(const SqliteConnection& connection, const DiaryKey& key, qint64 entry,
                                  const EntryVersion& newCurrent, const QString& computer, const QString& replacedAt) {
    requireReplacing(newCurrent.head());
    DiarySchema::bringUpToDate(connection);
    replaceRow(connection, key, entry, readCurrent(connection, entry), newCurrent, computer, replacedAt);
}

void EntryHistory::replaceCurrent(const SqliteConnection& connection, const DiaryKey& key, qint64 entry,
                                  const CurrentEntry& old, const EntryVersion& newCurrent, const QString& computer,
                                  const QString& replacedAt) {
    requireReplacing(newCurrent.head());
    replaceRow(connection, key, entry, old, newCurrent, computer, replacedAt);
}

void EntryHistory::addToHistory(const SqliteConnection& connection, const DiaryKey& key, qint64 entry,
                                const EntryVersion& version) {
    requireWellFormed(version.head());
    DiarySchema::bringUpToDate(connection);
    // The current version is not an earlier one as well.
    if (currentVersion(connection, entry).id != version.id)
        insertVersion(connection, key, entry, version, HistoryPayload::of(version));
}

VersionHead EntryHistory::currentVersion(const SqliteConnection& connection, qint64 entry) {
    if (!entryExists(connection, entry))
        throwNoEntry(entry);
    if (!DiarySchema::hasTable(connection, "SURUM"))
        return {firstVersionId(), 0, {}};
    return storedHead(connection, entry);
}

bool EntryHistory::hasVersion(const SqliteConnection& connection, const QByteArray& id) {
    if (!hasHistoryTables(connection))
        return false;
    SqliteStatement found(connection, "SELECT EXISTS (SELECT 1 FROM GECMIS WHERE KIMLIK = ?)"
                                      " OR EXISTS (SELECT 1 FROM SURUM WHERE KIMLIK = ?)");
    found.bind(1, id);
    found.bind(2, id);
    found.step();
    return found.integer(0) != 0;
}

bool EntryHistory::hasVersion(const SqliteConnection& connection, qint64 entry, const QByteArray& id) {
    if (!entryExists(connection, entry))
        return false;
    if (currentVersion(connection, entry).id == id)
        return true;
    if (!hasHistoryTables(connection))
        return false;
    SqliteStatement found(connection, "SELECT 1 FROM GECMIS WHERE KIMLIK = ? AND SAY = ?");
    found.bind(1, id);
    found.bind(2, entry);
    return found.step();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncLedger.h"

#include "DiaryDatabase.h"
#include "DiarySchema.h"
#include "EntryShapes.h"
#include "FailureNumbers.h"
#include "OlderKeys.h"
#include "SqliteConnection.h"

#include <optional>
#include <sodium.h>

namespace {
EntryPlace namePlace(const QByteArray& installation) {
    return {0, SyncFormat::folderName(installation), QString(), SealedKind::InstallationName};
}

// The id of an entry written before sync was on: a digest of its sealed text, which holds a random nonce, so that
// copies of one diary file made before sync give each entry the same id.
QByteArray idOfSealed(const QByteArray& sealed) {
    QByteArray id(SyncFormat::kIdSize, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(id.data()), id.size(),
                       reinterpret_cast<const unsigned char*>(sealed.constData()), sealed.size(), nullptr, 0);
    return id;
}

QStringList wordsOf(const SqliteConnection& connection, const DiaryKey& key, const char* table,
                    const EntryPlace& place) {
    SqliteStatement query(connection,
                          QByteArray("SELECT VERI FROM ").append(table).append(" WHERE id = 1").constData());
    if (!query.step())
        return {};
    try {
        return Vault::coz(key, query.blob(0), place).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } catch (const Failure&) {
        return {}; // damaged: the words that come are kept in its place
    }
}

// Adds `words` to the sealed list of `table`, sorted, each once, as the personal dictionary keeps its words.
void addWords(const SqliteConnection& connection, const DiaryKey& key, const char* table, const EntryPlace& place,
              const QStringList& words) {
    QStringList all = wordsOf(connection, key, table, place);
    const qsizetype before = all.size();
    all += words;
    all.sort();
    all.removeDuplicates();
    if (all.size() == before)
        return;
    SqliteStatement write(
        connection,
        QByteArray("INSERT OR REPLACE INTO ").append(table).append(" (id, VERI) VALUES (1, ?)").constData());
    write.bind(1, Vault::Kodla(key, all.join(QLatin1Char('\n')), place));
    write.run();
}

bool isOneWord(const QString& word) {
    return !word.trimmed().isEmpty() && !word.contains(QLatin1Char('\n')) && !word.contains(QChar::ParagraphSeparator);
}

[[noreturn]] void refuse(const QString& why) {
    throw Failure(Vault::kDamagedText, why);
}

// The statements that add entries, prepared once for a whole file rather than once per record.
struct EntryWriter {
    explicit EntryWriter(const SqliteConnection& connection)
        : known(connection, "SELECT 1 FROM KIMLIK WHERE KIMLIK = ?1 UNION ALL SELECT 1 FROM SILINEN WHERE KIMLIK = ?1")
        , insert(connection, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)")
        , id(connection, "INSERT OR REPLACE INTO KIMLIK (SAY, KIMLIK, DOSYA) VALUES (?, ?, ?)") {}

    SqliteStatement known;
    SqliteStatement insert;
    SqliteStatement id;
    // The number the next entry gets, looked up for the first one. Each insert raises HAYAT's sequence to the number
    // it wrote and a deletion never lowers it, so the one after is always the next number.
    std::optional<qint64> nextNumber;
};

void addEntry(const SqliteConnection& connection, EntryWriter& writer, const DiaryKey& key, const SyncRecord& record,
              bool publishAgain, AppliedFile& done) {
    if (record.id.size() != SyncFormat::kIdSize || !EntryShapes::isDateShape(record.date) ||
        !EntryShapes::isTimeShape(record.time))
        refuse(QStringLiteral("Eşitleme dosyasında biçimi bozuk bir kayıt var."));
    writer.known.reset();
    writer.known.bind(1, record.id);
    const bool known = writer.known.step();
    writer.known.reset();
    if (known)
        return;
    if (!writer.nextNumber)
        writer.nextNumber = DiarySchema::nextEntryNumber(connection);
    const qint64 number = (*writer.nextNumber)++;
    writer.insert.reset();
    writer.insert.bind(1, number);
    writer.insert.bind(2, record.date);
    writer.insert.bind(3, record.time);
    writer.insert.bind(4, Vault::KodlaUtf8(key, record.text, {number, record.date, record.time}));
    writer.insert.run();
    // The row's trigger gave it an id of its own; it takes the one it has everywhere.
    writer.id.reset();
    writer.id.bind(1, number);
    writer.id.bind(2, record.id);
    writer.id.bind(3, qint64(publishAgain ? 0 : -1));
    writer.id.run();
    ++done.entriesAdded;
}

void deleteEntry(const SqliteConnection& connection, const SyncRecord& record, bool publishAgain, AppliedFile& done) {
    if (record.id.size() != SyncFormat::kIdSize)
        refuse(QStringLiteral("Eşitleme dosyasında biçimi bozuk bir silme kaydı var."));
    // The trigger on HAYAT keeps the id among the deletions, as one made here; it is marked as come from elsewhere.
    SqliteStatement remove(connection, "DELETE FROM HAYAT WHERE SAY = (SELECT SAY FROM KIMLIK WHERE KIMLIK = ?)");
    remove.bind(1, record.id);
    remove.run();
    done.entriesDeleted += connection.changes() > 0 ? 1 : 0;
    // A deletion this installation made under an id it left is kept as one made here, to be published again.
    SqliteStatement mark(connection, publishAgain
                                         ? "INSERT OR IGNORE INTO SILINEN (KIMLIK, YAYIN, DOSYA) VALUES (?, 0, 0)"
                                         : "INSERT INTO SILINEN (KIMLIK, YAYIN, DOSYA) VALUES (?, -1, 0) "
                                           "ON CONFLICT (KIMLIK) DO UPDATE SET YAYIN = -1 WHERE YAYIN = 0");
    mark.bind(1, record.id);
    mark.run();
}

void keepName(const SqliteConnection& connection, const DiaryKey& key, const SyncRecord& record,
              const QByteArray& installation) {
    const EntryPlace place = namePlace(installation);
    SqliteStatement write(connection, "INSERT OR REPLACE INTO ESIT_AD (KURULUM, VERI) VALUES (?, ?)");
    write.bind(1, place.date);
    write.bind(2, Vault::KodlaUtf8(key, record.text, place));
    write.run();
}
} // namespace

namespace SyncLedger {
qint64 giveIds(const SqliteConnection& connection, qint64 afterNumber) {
    SqliteStatement fresh(connection,
                          "SELECT SAY, VERI FROM HAYAT WHERE SAY > ? AND SAY NOT IN (SELECT SAY FROM KIMLIK)");
    fresh.bind(1, afterNumber);
    std::vector<std::pair<qint64, QByteArray>> found;
    while (fresh.step())
        found.emplace_back(fresh.integer(0), idOfSealed(fresh.blob(1)));
    SqliteStatement insert(connection, "INSERT OR IGNORE INTO KIMLIK (SAY, KIMLIK, DOSYA) VALUES (?, ?, 0)");
    for (const auto& [number, id] : found) {
        insert.reset();
        insert.bind(1, number);
        insert.bind(2, id);
        insert.run();
    }
    SqliteStatement highest(connection, "SELECT coalesce(max(SAY), 0) FROM HAYAT");
    highest.step();
    return std::max(afterNumber, highest.integer(0));
}

UnpublishedEntries unpublishedEntries(const SqliteConnection& connection, const DiaryKey& key, qint64 afterNumber,
                                      std::size_t count, qsizetype textBytes) {
    // Ordered by KIMLIK's own SAY, the rows come in the order of the index on DOSYA (whose entries end in SAY) and
    // stop after the first `count`; ordered by HAYAT's, SQLite would sort every entry left, texts and all, per file.
    SqliteStatement entries(connection, "SELECT K.KIMLIK, H.SAY, H.TARIH, H.SAAT, H.VERI FROM KIMLIK K "
                                        "JOIN HAYAT H ON H.SAY = K.SAY WHERE K.DOSYA = 0 AND K.SAY > ? ORDER BY K.SAY");
    entries.bind(1, afterNumber);
    UnpublishedEntries found{{}, afterNumber, true};
    qsizetype text = 0;
    QByteArray plain;
    while (entries.step()) {
        if (found.records.size() >= count || text >= textBytes) {
            found.complete = false;
            break;
        }
        const Entry entry{entries.integer(1), entries.text(2), entries.text(3), entries.blob(4)};
        found.lastNumber = entry.number;
        try {
            Vault::cozUtf8(key, entry.sealedText, entry.place(), plain);
        } catch (const Failure&) {
            continue;
        }
        text += plain.size();
        found.records.emplace_back(SyncRecord::Type::EntryAdded, entries.blob(0), entry.date, entry.time, plain);
        Vault::wipe(plain.data(), std::size_t(plain.size()));
    }
    return found;
}

std::vector<SyncRecord> unpublishedDeletions(const SqliteConnection& connection) {
    SqliteStatement deletions(connection, "SELECT KIMLIK FROM SILINEN WHERE YAYIN = 0");
    std::vector<SyncRecord> records;
    while (deletions.step())
        records.emplace_back(SyncRecord::Type::EntryDeleted, deletions.blob(0), QString(), QString(), QByteArray());
    return records;
}

std::vector<SyncRecord> unpublishedWords(const SqliteConnection& connection, const DiaryKey& key) {
    const QStringList told = wordsOf(connection, key, "ESIT_SOZLUK", kSyncedWordsPlace);
    std::vector<SyncRecord> records;
    for (const QString& word : wordsOf(connection, key, "SOZLUK", kPersonalWordsPlace))
        if (!told.contains(word))
            records.emplace_back(SyncRecord::Type::WordAdded, QByteArray(), QString(), QString(), word.toUtf8());
    return records;
}

void markPublished(const SqliteConnection& connection, const DiaryKey& key, qint64 sequence,
                   const std::vector<SyncRecord>& records) {
    QStringList words;
    SqliteStatement entry(connection, "UPDATE KIMLIK SET DOSYA = ?1 WHERE KIMLIK = ?2 AND DOSYA = 0");
    // An entry deleted while its file was written: that file now holds the text of a deleted entry.
    SqliteStatement deletedSince(connection, "UPDATE SILINEN SET DOSYA = ?1 WHERE KIMLIK = ?2 AND DOSYA = 0");
    SqliteStatement deletion(connection, "UPDATE SILINEN SET YAYIN = ?1 WHERE KIMLIK = ?2 AND YAYIN = 0");
    for (const SyncRecord& record : records) {
        SqliteStatement* statements[2] = {nullptr, nullptr};
        if (record.type == SyncRecord::Type::EntryAdded)
            statements[0] = &entry, statements[1] = &deletedSince;
        else if (record.type == SyncRecord::Type::EntryDeleted)
            statements[0] = &deletion;
        else if (record.type == SyncRecord::Type::WordAdded)
            words << QString::fromUtf8(record.text);
        for (SqliteStatement* statement : statements) {
            if (!statement)
                continue;
            statement->reset();
            statement->bind(1, sequence);
            statement->bind(2, record.id);
            statement->run();
        }
    }
    addWords(connection, key, "ESIT_SOZLUK", kSyncedWordsPlace, words);
}

void leaveInstallation(const SqliteConnection& connection, const QByteArray& installation, qint64 lastSequence,
                       bool republish) {
    const char* script = republish ? "UPDATE KIMLIK SET DOSYA = 0; UPDATE SILINEN SET YAYIN = 0, DOSYA = 0;"
                                     "DELETE FROM ESIT_SOZLUK"
                                   : "UPDATE KIMLIK SET DOSYA = -1 WHERE DOSYA > 0;"
                                     "UPDATE SILINEN SET YAYIN = -1 WHERE YAYIN > 0;"
                                     "UPDATE SILINEN SET DOSYA = 0 WHERE DOSYA > 0";
    for (const QByteArray& statement : QByteArray(script).split(';'))
        SqliteStatement(connection, statement.constData()).run();
    if (!republish && lastSequence > 0)
        setPosition(connection, installation, lastSequence, QDateTime::currentDateTimeUtc());
}

AppliedFile apply(const SqliteConnection& connection, const DiaryKey& key, const std::vector<SyncRecord>& records,
                  const QByteArray& installation, bool publishAgain) {
    AppliedFile done;
    std::optional<EntryWriter> writer;
    for (const SyncRecord& record : records) {
        switch (record.type) {
        case SyncRecord::Type::EntryAdded:
            if (!writer)
                writer.emplace(connection);
            addEntry(connection, *writer, key, record, publishAgain, done);
            break;
        case SyncRecord::Type::EntryDeleted:
            deleteEntry(connection, record, publishAgain, done);
            break;
        case SyncRecord::Type::Name:
            keepName(connection, key, record, installation);
            break;
        case SyncRecord::Type::WordAdded:
            if (const QString word = QString::fromUtf8(record.text); isOneWord(word)) {
                addWords(connection, key, "SOZLUK", kPersonalWordsPlace, {word});
                addWords(connection, key, "ESIT_SOZLUK", kSyncedWordsPlace, {word});
            }
            break;
        case SyncRecord::Type::OlderKey:
        case SyncRecord::Type::Place:
            // Keys and places are the pass's to handle, which holds the key ring and knows its place.
            break;
        }
    }
    return done;
}

bool hasUnpublished(const SqliteConnection& connection) {
    SqliteStatement query(connection, "SELECT EXISTS (SELECT 1 FROM KIMLIK WHERE DOSYA = 0) OR "
                                      "EXISTS (SELECT 1 FROM SILINEN WHERE YAYIN = 0)");
    query.step();
    return query.integer(0) != 0;
}

qint64 position(const SqliteConnection& connection, const QByteArray& installation) {
    SqliteStatement query(connection, "SELECT SIRA FROM ESIT_KONUM WHERE KURULUM = ?");
    query.bind(1, installation);
    return query.step() ? query.integer(0) : 0;
}

void setPosition(const SqliteConnection& connection, const QByteArray& installation, qint64 sequence,
                 const QDateTime& now) {
    SqliteStatement write(connection, "INSERT OR REPLACE INTO ESIT_KONUM (KURULUM, SIRA, ZAMAN) VALUES (?, ?, ?)");
    write.bind(1, installation);
    write.bind(2, sequence);
    write.bind(3, now.toUTC().toString(Qt::ISODate));
    write.run();
}

std::vector<SyncPeer> peers(const SqliteConnection& connection, const DiaryKey& key) {
    std::vector<SyncPeer> found;
    SqliteStatement query(connection, "SELECT K.KURULUM, K.SIRA, K.ZAMAN, A.VERI FROM ESIT_KONUM K "
                                      "LEFT JOIN ESIT_AD A ON A.KURULUM = lower(hex(K.KURULUM)) ORDER BY K.ZAMAN DESC");
    while (query.step()) {
        SyncPeer peer{query.blob(0), query.integer(1), QDateTime::fromString(query.text(2), Qt::ISODate), {}};
        if (!query.isNull(3)) {
            try {
                peer.name = Vault::coz(key, query.blob(3), namePlace(peer.installation));
            } catch (const Failure&) {
                // A name that does not open is shown as none.
            }
        }
        found.push_back(std::move(peer));
    }
    return found;
}

std::vector<qint64> filesWithDeletedTexts(const SqliteConnection& connection) {
    SqliteStatement query(connection, "SELECT DISTINCT DOSYA FROM SILINEN WHERE DOSYA > 0 ORDER BY DOSYA");
    std::vector<qint64> files;
    while (query.step())
        files.push_back(query.integer(0));
    return files;
}

bool isDeleted(const SqliteConnection& connection, const QByteArray& entryId) {
    SqliteStatement query(connection, "SELECT 1 FROM SILINEN WHERE KIMLIK = ?");
    query.bind(1, entryId);
    return query.step();
}

void markRewritten(const SqliteConnection& connection, qint64 sequence) {
    SqliteStatement update(connection, "UPDATE SILINEN SET DOSYA = 0 WHERE DOSYA = ?");
    update.bind(1, sequence);
    update.run();
}
} // namespace SyncLedger

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncLedger.h"

#include "DiaryDatabase.h"
#include "DiarySchema.h"
#include "EntryShapes.h"
#include "FailureNumbers.h"
#include "HandOff.h"
#include "OlderKeys.h"
#include "SqliteConnection.h"
#include "SyncEdits.h"

#include <algorithm>
#include <future>
#include <optional>
#include <span>
#include <sodium.h>
#include <stdexcept>
#include <utility>

namespace {
EntryPlace namePlace(const QByteArray& installation) {
    return {0, SyncFormat::folderName(installation), QString(), SealedKind::InstallationName};
}

// KIMLIK.DOSYA of an entry that stays in this diary only: its date or time is of a shape no receiver takes.
constexpr qint64 kKeptHere = -2;

// Entries whose ids are recorded together.
constexpr std::size_t kIdsTogether = 2048;

// The id of an entry written before sync was on: a digest of its sealed text, which holds a random nonce, so that
// copies of one diary file made before sync give each entry the same id.
QByteArray idOfSealed(QByteArrayView sealed) {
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

// While a file's entries are added with the ids they have everywhere, the trigger that gives every new entry a
// random id is set aside: it would run for each of them only to be overruled. Inside the transaction that adds them,
// and put back as it was before that ends, so that no other connection sees the diary without it and a failure
// rolls both back.
class EntryIdTriggerAside final {
public:
    explicit EntryIdTriggerAside(const SqliteConnection& connection)
        : connection_(connection) {
        if (!connection.inTransaction())
            throw std::logic_error("entries are added inside a transaction");
        SqliteStatement query(connection, "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?");
        query.bind(1, QString::fromLatin1(kName));
        if (query.step())
            definition_ = query.utf8(0).toByteArray();
        if (!definition_.isEmpty())
            SqliteStatement(connection, QByteArray("DROP TRIGGER ").append(kName).constData()).run();
    }

    void putBack() {
        if (!definition_.isEmpty())
            SqliteStatement(connection_, definition_.constData()).run();
        definition_.clear();
    }

private:
    static constexpr const char* kName = "HAYAT_EKLENDI";
    const SqliteConnection& connection_;
    QByteArray definition_;
};

// The statements that add entries, prepared once for a whole file rather than once per record.
struct EntryWriter {
    explicit EntryWriter(const SqliteConnection& connection)
        : aside(connection)
        , claim(connection,
                "INSERT INTO KIMLIK (SAY, KIMLIK, DOSYA) SELECT ?1, ?2, ?3 "
                "WHERE NOT EXISTS (SELECT 1 FROM SILINEN WHERE KIMLIK = ?2) ON CONFLICT (KIMLIK) DO NOTHING")
        , insert(connection, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)") {}

    EntryIdTriggerAside aside;
    // Gives the next number the entry's id, unless the id is known already, as an entry's or a deletion's.
    SqliteStatement claim;
    SqliteStatement insert;
    // The number the next entry gets, looked up for the first one. Each insert raises HAYAT's sequence to the number
    // it wrote and a deletion never lowers it, so the one after is always the next number.
    std::optional<qint64> nextNumber;
    // How many entries of the file came before the next one.
    std::size_t entriesBefore = 0;
};

void addEntry(const SqliteConnection& connection, EntryWriter& writer, const DiaryKey& key, const SyncRecord& record,
              const SyncLedger::SealedAhead& ahead, bool publishAgain, AppliedFile& done) {
    const std::size_t index = writer.entriesBefore++;
    if (record.id.size() != SyncFormat::kIdSize || !EntryShapes::isDateShape(record.date) ||
        !EntryShapes::isTimeShape(record.time))
        refuse(QStringLiteral("Eşitleme dosyasında biçimi bozuk bir kayıt var."));
    if (!writer.nextNumber)
        writer.nextNumber = DiarySchema::nextEntryNumber(connection);
    const qint64 number = *writer.nextNumber;
    writer.claim.reset();
    writer.claim.bind(1, number);
    writer.claim.bind(2, record.id);
    writer.claim.bind(3, qint64(publishAgain ? 0 : -1));
    writer.claim.run();
    if (connection.changes() == 0)
        return; // known here
    writer.insert.reset();
    writer.insert.bind(1, number);
    writer.insert.bind(2, record.date);
    writer.insert.bind(3, record.time);
    // A seal made ahead holds for the entry when it was made for the number the entry gets: the number, date and
    // time it binds are the entry's.
    const bool sealedAhead = index < ahead.sealed.size() && ahead.firstNumber + qint64(index) == number;
    const QByteArray sealed =
        sealedAhead ? ahead.sealed[index] : Vault::KodlaUtf8(key, record.text, {number, record.date, record.time});
    writer.insert.bindUnowned(4, sealed);
    writer.insert.run();
    ++*writer.nextNumber;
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

// Records that own file `sequence` carries the entries read at `entries`, by ranges of their numbers; returns how
// many were marked. An entry deleted since is no longer there to mark.
qint64 markEntriesByNumber(const SqliteConnection& connection, qint64 sequence,
                           const SyncLedger::EntryNumbers& entries) {
    if (entries.first == 0)
        return 0;
    SqliteStatement range(connection, "UPDATE KIMLIK SET DOSYA = ?1 WHERE DOSYA = 0 AND SAY BETWEEN ?2 AND ?3");
    qint64 marked = 0;
    qint64 from = entries.first;
    const auto markUpTo = [&](qint64 to) {
        if (from > to)
            return;
        range.reset();
        range.bind(1, sequence);
        range.bind(2, from);
        range.bind(3, to);
        range.run();
        marked += connection.changes();
    };
    for (const qint64 unopened : entries.unopened) {
        markUpTo(unopened - 1);
        from = unopened + 1;
    }
    markUpTo(entries.last);
    return marked;
}

void keepName(const SqliteConnection& connection, const DiaryKey& key, const SyncRecord& record,
              const QByteArray& installation) {
    const EntryPlace place = namePlace(installation);
    SqliteStatement write(connection, "INSERT OR REPLACE INTO ESIT_AD (KURULUM, VERI) VALUES (?, ?)");
    write.bind(1, place.date);
    write.bind(2, Vault::KodlaUtf8(key, record.text, place));
    write.run();
}

// Threads that share the work on the items of a batch: opening texts or hashing them.
constexpr std::size_t kBatchThreads = 4;

// Calls `work` on every item of `items`, the items shared out in runs among kBatchThreads threads, this one included.
template <typename Item, typename Work> void eachOnThreads(std::vector<Item>& items, const Work& work) {
    const auto runOf = [&work](std::span<Item> run) {
        for (Item& item : run)
            work(item);
    };
    const std::size_t share = (items.size() + kBatchThreads - 1) / kBatchThreads;
    std::vector<std::future<void>> others;
    for (std::size_t first = share; first < items.size(); first += share)
        others.push_back(std::async(std::launch::async, runOf,
                                    std::span(items).subspan(first, std::min(share, items.size() - first))));
    runOf(std::span(items).first(std::min(share, items.size())));
    for (std::future<void>& other : others)
        other.get();
}

// An unpublished entry as read, its text still sealed.
struct ReadEntry {
    ReadEntry(qint64 number, SyncRecord record)
        : number(number)
        , record(std::move(record)) {}

    qint64 number;
    SyncRecord record;
    QByteArray sealed;
    bool shaped = true;
    bool opened = false;
};

void openText(const DiaryKey& key, ReadEntry& entry) {
    if (!entry.shaped)
        return;
    try {
        Vault::cozUtf8(key, entry.sealed, {entry.number, entry.record.date, entry.record.time}, entry.record.text);
        entry.opened = true;
    } catch (const Failure&) {
    }
}

// Opens the texts of `batch` and takes its entries, in order, into `found`; returns the bytes of text taken.
qsizetype takeOpened(const DiaryKey& key, std::vector<ReadEntry>& batch, SyncLedger::UnpublishedEntries& found) {
    // Opening the texts is most of reading them.
    eachOnThreads(batch, [&key](ReadEntry& entry) { openText(key, entry); });
    qsizetype text = 0;
    for (ReadEntry& entry : batch) {
        found.numbers.first = found.numbers.first ? found.numbers.first : entry.number;
        found.numbers.last = entry.number;
        if (!entry.opened) {
            found.numbers.unopened.push_back(entry.number);
            if (!entry.shaped)
                found.unshaped.push_back(entry.number);
            continue;
        }
        text += entry.record.text.size();
        found.records.push_back(std::move(entry.record));
    }
    return text;
}

using EntryIds = std::vector<std::pair<qint64, QByteArray>>;

// An entry without an id yet, as read: its sealed text, which its id is the digest of.
struct FreshEntry {
    qint64 number;
    QByteArray sealed;
    QByteArray id;
};

// Reading the sealed texts and hashing them takes longer than recording the ids: another connection reads them on
// another thread, which hashes each run on a few threads and hands its ids on as it is done. The entries read are in
// the diary as committed; only ids are being added to it.
std::future<void> readIdsOfFreshEntries(HandOff<EntryIds>& runs, const QString& diaryPath, const char* fresh,
                                        qint64 afterNumber) {
    return std::async(std::launch::async, [&runs, diaryPath, fresh, afterNumber] {
        const struct Closing {
            HandOff<EntryIds>& runs;
            ~Closing() { runs.close(); }
        } closing{runs};
        const SqliteConnection reader(diaryPath, SqliteConnection::Mode::ReadOnly);
        SqliteStatement entries(reader, fresh);
        entries.bind(1, afterNumber);
        std::vector<FreshEntry> read;
        const auto handOn = [&runs, &read] {
            eachOnThreads(read, [](FreshEntry& entry) { entry.id = idOfSealed(entry.sealed); });
            EntryIds run;
            run.reserve(read.size());
            for (FreshEntry& entry : read)
                run.emplace_back(entry.number, std::move(entry.id));
            runs.push(std::move(run));
            read.clear();
        };
        while (entries.step()) {
            read.push_back({entries.integer(0), entries.blob(1), {}});
            if (read.size() == kIdsTogether)
                handOn();
        }
        if (!read.empty())
            handOn();
    });
}
} // namespace

namespace SyncLedger {
qint64 giveIds(const SqliteConnection& connection, qint64 afterNumber) {
    static const char* const kFresh =
        "SELECT SAY, VERI FROM HAYAT WHERE SAY > ?1 AND SAY NOT IN (SELECT SAY FROM KIMLIK)";
    SqliteStatement any(connection, (QByteArray("SELECT EXISTS (") + kFresh + ")").constData());
    any.bind(1, afterNumber);
    // A pass that finds every entry with its id starts no thread.
    if (any.step() && any.integer(0) != 0) {
        HandOff<EntryIds> runs;
        std::future<void> reading = readIdsOfFreshEntries(runs, connection.path(), kFresh, afterNumber);
        SqliteStatement insert(connection, "INSERT OR IGNORE INTO KIMLIK (SAY, KIMLIK, DOSYA) VALUES (?, ?, 0)");
        while (const std::optional<EntryIds> run = runs.take())
            for (const auto& [number, id] : *run) {
                insert.reset();
                insert.bind(1, number);
                insert.bind(2, id);
                insert.run();
            }
        reading.get();
    }
    SqliteStatement highest(connection, "SELECT coalesce(max(SAY), 0) FROM HAYAT");
    highest.step();
    return std::max(afterNumber, highest.integer(0));
}

UnpublishedEntries unpublishedEntries(const SqliteConnection& connection, const DiaryKey& key, qint64 afterNumber,
                                      std::size_t count, qsizetype textBytes) {
    // Ordered by KIMLIK's own SAY, the rows come in the order of the index of unpublished entries and stop after the
    // first `count`; ordered by HAYAT's, SQLite would sort every entry left, texts and all, per file.
    SqliteStatement entries(connection, "SELECT K.KIMLIK, H.SAY, H.TARIH, H.SAAT, H.VERI FROM KIMLIK K "
                                        "JOIN HAYAT H ON H.SAY = K.SAY WHERE K.DOSYA = 0 AND K.SAY > ? ORDER BY K.SAY");
    entries.bind(1, afterNumber);
    UnpublishedEntries found{{}, {0, afterNumber, {}}, true, {}};
    qsizetype text = 0;
    std::vector<ReadEntry> batch;
    std::size_t batchOpenable = 0;
    qsizetype batchText = 0;
    const auto takeBatch = [&] {
        text += takeOpened(key, batch, found);
        batch.clear();
        batchOpenable = 0;
        batchText = 0;
    };
    for (;;) {
        // The batch counts as if each of its entries opens: when it would fill the file, it is opened, and only
        // the entries that did open count, as if they had been opened one by one.
        if (found.records.size() + batchOpenable >= count || text + batchText >= textBytes) {
            if (batch.empty()) {
                found.complete = !entries.step();
                break;
            }
            takeBatch();
            continue;
        }
        if (!entries.step())
            break;
        ReadEntry& entry =
            batch.emplace_back(entries.integer(1), SyncRecord(SyncRecord::Type::EntryAdded, entries.blob(0),
                                                              entries.text(2), entries.text(3), {}));
        if (!EntryShapes::isDateShape(entry.record.date) || !EntryShapes::isTimeShape(entry.record.time)) {
            entry.shaped = false;
            continue;
        }
        entries.readBlob(4, entry.sealed);
        ++batchOpenable;
        batchText += entry.sealed.size(); // more than its text takes once open
    }
    takeBatch();
    return found;
}

void keepHere(const SqliteConnection& connection, const std::vector<qint64>& numbers) {
    SqliteStatement keep(connection, "UPDATE KIMLIK SET DOSYA = ? WHERE SAY = ? AND DOSYA = 0");
    for (const qint64 number : numbers) {
        keep.reset();
        keep.bind(1, kKeptHere);
        keep.bind(2, number);
        keep.run();
    }
}

QStringList keptHere(const SqliteConnection& connection) {
    SqliteStatement query(connection, "SELECT H.TARIH, H.SAAT FROM KIMLIK K JOIN HAYAT H ON H.SAY = K.SAY "
                                      "WHERE K.DOSYA = ? ORDER BY K.SAY");
    query.bind(1, kKeptHere);
    QStringList kept;
    while (query.step())
        kept << query.text(0) + QStringLiteral(" - ") + query.text(1);
    return kept;
}

std::vector<SyncRecord> unpublishedDeletions(const SqliteConnection& connection) {
    SqliteStatement deletions(connection, "SELECT KIMLIK FROM SILINEN WHERE YAYIN = 0");
    std::vector<SyncRecord> records;
    while (deletions.step())
        records.push_back(SyncEdits::deletion(connection, deletions.blob(0)));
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
                   const std::vector<SyncRecord>& records, const std::optional<EntryNumbers>& entries) {
    const qint64 entriesMarked = entries ? markEntriesByNumber(connection, sequence, *entries) : 0;
    const qint64 entriesCarried = std::count_if(records.begin(), records.end(), [](const SyncRecord& record) {
        return record.type == SyncRecord::Type::EntryAdded;
    });
    // Entries deleted while their file was written: the file now holds the texts of deleted entries.
    const bool someDeleted = !entries || entriesMarked != entriesCarried;
    SqliteStatement entry(connection, "UPDATE KIMLIK SET DOSYA = ?1 WHERE KIMLIK = ?2 AND DOSYA = 0");
    SqliteStatement deletedSince(connection, "UPDATE SILINEN SET DOSYA = ?1 WHERE KIMLIK = ?2 AND DOSYA = 0");
    SqliteStatement deletion(connection, "UPDATE SILINEN SET YAYIN = ?1 WHERE KIMLIK = ?2 AND YAYIN = 0");
    const auto run = [sequence](SqliteStatement& statement, const SyncRecord& record) {
        statement.reset();
        statement.bind(1, sequence);
        statement.bind(2, record.id);
        statement.run();
    };
    QStringList words;
    for (const SyncRecord& record : records) {
        switch (record.type) {
        case SyncRecord::Type::EntryAdded:
            if (!entries)
                run(entry, record);
            if (someDeleted)
                run(deletedSince, record);
            break;
        case SyncRecord::Type::EntryDeleted:
        case SyncRecord::Type::EntryDeletedAt:
            run(deletion, record);
            break;
        case SyncRecord::Type::EntryEdited:
            SyncEdits::markPublished(connection, sequence, record);
            break;
        case SyncRecord::Type::WordAdded:
            words << QString::fromUtf8(record.text);
            break;
        case SyncRecord::Type::OlderKey:
        case SyncRecord::Type::Name:
        case SyncRecord::Type::Place:
        case SyncRecord::Type::RecoveryKey:
            break;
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
    SyncEdits::leaveInstallation(connection, republish);
    if (!republish && lastSequence > 0)
        setPosition(connection, installation, lastSequence, QDateTime::currentDateTimeUtc());
}

SealedAhead sealAhead(const DiaryKey& key, const std::vector<SyncRecord>& records, qint64 firstNumber) {
    SealedAhead ahead{firstNumber, {}};
    try {
        for (const SyncRecord& record : records)
            if (record.type == SyncRecord::Type::EntryAdded) {
                const qint64 number = firstNumber + qint64(ahead.sealed.size());
                ahead.sealed.push_back(Vault::KodlaUtf8(key, record.text, {number, record.date, record.time}));
            }
    } catch (const Failure&) {
        // An entry that cannot be sealed here is sealed as it is added, which says why it cannot.
    }
    return ahead;
}

AppliedFile apply(const SqliteConnection& connection, const DiaryKey& key, const std::vector<SyncRecord>& records,
                  const QByteArray& installation, bool publishAgain, const SealedAhead& ahead, SyncEditApplier* edits) {
    AppliedFile done;
    std::optional<EntryWriter> writer;
    std::optional<SyncEditApplier> ownEdits;
    const auto editApplier = [&]() -> SyncEditApplier& {
        if (!edits)
            edits = &ownEdits.emplace(connection, key, SyncEditApplier::Context{});
        return *edits;
    };
    for (const SyncRecord& record : records) {
        switch (record.type) {
        case SyncRecord::Type::EntryAdded:
            if (!writer)
                writer.emplace(connection);
            addEntry(connection, *writer, key, record, ahead, publishAgain, done);
            break;
        case SyncRecord::Type::EntryDeleted:
        case SyncRecord::Type::EntryDeletedAt:
            editApplier().beforeDeletion(record);
            deleteEntry(connection, record, publishAgain, done);
            break;
        case SyncRecord::Type::EntryEdited:
            editApplier().apply(record, publishAgain);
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
        case SyncRecord::Type::RecoveryKey:
            // Keys and places are the pass's to handle, which holds the key ring and knows its place.
            break;
        }
    }
    if (writer)
        writer->aside.putBack();
    if (done.entriesAdded > 0)
        editApplier().applyWaiting();
    return done;
}

bool hasUnpublished(const SqliteConnection& connection) {
    SqliteStatement query(connection, "SELECT EXISTS (SELECT 1 FROM KIMLIK WHERE DOSYA = 0) OR "
                                      "EXISTS (SELECT 1 FROM SILINEN WHERE YAYIN = 0)");
    query.step();
    return query.integer(0) != 0 || SyncEdits::hasUnpublished(connection);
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
    std::vector<qint64> files = SyncEdits::filesWithDeletedTexts(connection);
    while (query.step())
        files.push_back(query.integer(0));
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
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
    SyncEdits::markRewritten(connection, sequence);
}
} // namespace SyncLedger

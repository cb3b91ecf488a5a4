// SPDX-License-Identifier: GPL-3.0-or-later
// Receiving an edit of every entry of a synced diary of 100 000 entries from another installation, against the least
// that must do: open the sealed records of its files, and for each edit find its entry's row, open the text it holds,
// seal that as the entry's earlier version and keep it, seal the new text for the row and write it with the new
// version's id, all in one transaction.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "RatioReporter.h"
#include "RawSealing.h"
#include "RawSyncFiles.h"
#include "SyncBenchSupport.h"
#include "SqliteConnection.h"
#include "SyncFolderFiles.h"
#include "SyncPass.h"
#include "SyncState.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <stdexcept>

namespace {
using SyncBenchSupport::copyFile;
using SyncBenchSupport::passOnce;

// Each benchmark file keeps its diaries and folders apart from the others', whose names may be the same.
QString workPath(const QString& name) {
    // Made at the first call and removed when the program ends, so paths handed out earlier stay
    // valid for the whole run.
    static QTemporaryDir dir;
    return dir.filePath(name);
}

constexpr int kEntries = kLargestDiary;
// Splits 100 000 edits into 49 files: 48 full ones with 98 304 edits and a last one with 1696.
constexpr int kEditsPerFile = 2048;
// The type byte openEdits expects at the head of each record; anything else ends the run.
constexpr quint8 kEntryEdited = 7;
// The first pass and the timed ones use the same name, as they stand for one and the same
// computer.
const QString kReceiver = QStringLiteral("alıcı");

// A diary that received every entry of another installation, its sync folder, and there the files of a third
// installation that edited every one of them.
struct Edited {
    QString receiver;
    QString folder;
    QString editsFolder;
};

// The ids come from the receiver itself, so each edit written for them finds its row there.
std::vector<QByteArray> entryIds(const QString& diaryPath) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    SqliteStatement ids(connection, "SELECT KIMLIK FROM KIMLIK ORDER BY SAY");
    std::vector<QByteArray> found;
    while (ids.step())
        found.push_back(ids.blob(0));
    return found;
}

// Writes the edits' files; returns their installation's folder.
QString writeEdits(const Edited& edited, const DiaryKey& key) {
    SyncFileHead head;
    {
        // The files must carry the receiver's diary id to count as files of the same diary. This
        // needs a receiver that has synced once, as the state is read from its database.
        const SqliteConnection connection(edited.receiver, SqliteConnection::Mode::ReadOnly);
        head.diary = SyncStateTable::load(connection)->diary;
    }
    head.installation = SyncFormat::randomId();
    const QString folder = SyncFolderFiles::installationFolder(edited.folder, head.installation);
    QDir().mkpath(folder);
    const std::vector<QByteArray> ids = entryIds(edited.receiver);
    // The first round covers ids 0 to 2047, the last one 98 304 to 99 999, where std::min ends it
    // at the size of the list.
    for (std::size_t first = 0; first < ids.size(); first += kEditsPerFile) {
        std::vector<SyncRecord> records;
        for (std::size_t at = first; at < std::min(ids.size(), first + kEditsPerFile); ++at) {
            SyncRecord& record =
                records.emplace_back(SyncRecord::Type::EntryEdited, ids[at], QStringLiteral("02.03.2027"),
                                     QStringLiteral("11:12:13"), BenchData::sampleText(800, unsigned(at + 7)).toUtf8());
            // Every edit is the first by its writer: a fresh version id, counter 1 and an all-zero
            // id for what it replaces. The raw receive writes the same counter and zero id into
            // SURUM.
            record.version = SyncFormat::randomId();
            record.writer = head.installation;
            record.counter = 1;
            record.replaces = QByteArray(SyncFormat::kIdSize, '\0');
        }
        // Sequences start at 1: `first` 0 gives 1, 2048 gives 2 and 98 304 gives 49.
        head.sequence = first / kEditsPerFile + 1;
        SyncFolderFiles::writeOnce(folder, SyncFormat::fileName(head.sequence, 0),
                                   SyncFormat::write(head, key, records));
    }
    return folder;
}

// Built once, at the first call, and shared by both benchmarks, which therefore only copy the
// receiver and never write to it. The order matters: the source publishes its entries, the
// receiver takes them, and only then can the edits be written, as they need the receiver's ids and
// diary id. The receiver has not seen the edits, so a timed pass finds all of them new.
const Edited& edited(BenchData& data) {
    static const Edited made = [&data] {
        Edited edited{workPath(QStringLiteral("receiver/DATA.MDB")), workPath(QStringLiteral("folder")), {}};
        const DiaryDatabase source = DiaryDatabase::inFolder(data.copyOf(kEntries, QStringLiteral("edit-sync-source")));
        // Both diaries get the same password record and work under the same key, so the receiver
        // can open what the source publishes.
        source.addPasswordRecord(data.passwordRecord());
        QDir().mkpath(edited.folder);
        if (passOnce(source.path(), edited.folder, QStringLiteral("kaynak"), data.key()).sent != kEntries)
            throw std::runtime_error("the source did not publish every entry");
        QDir().mkpath(QFileInfo(edited.receiver).absolutePath());
        TestDiary::createDatabase(edited.receiver);
        DiaryDatabase(edited.receiver).addPasswordRecord(data.passwordRecord());
        if (passOnce(edited.receiver, edited.folder, kReceiver, data.key()).received != kEntries)
            throw std::runtime_error("the receiver did not take every entry");
        edited.editsFolder = writeEdits(edited, *data.key());
        return edited;
    }();
    return made;
}

void receiveOurs(benchmark::State& state, BenchData& data) {
    // Called before the loop, so that the long setup stays out of the timing.
    const Edited& from = edited(data);
    const QString diary = workPath(QStringLiteral("ours/DATA.MDB"));
    qint64 received = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A pass leaves the edits applied, and a second one on the same diary would find nothing
        // to do. Each round therefore starts from a fresh copy, made while the clock stands still.
        copyFile(from.receiver, diary);
        state.ResumeTiming();
        received = passOnce(diary, from.folder, kReceiver, data.key()).edited;
    }
    // Looks at the last round's count; a pass that skipped edits would otherwise show up as a good
    // time.
    if (received != kEntries)
        state.SkipWithError("the pass did not apply every edit");
    state.counters["edits"] = kEntries;
}

void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// An edit read from its plain form; views into the plain bytes.
struct PlainEdit {
    QByteArrayView id;
    QByteArrayView version;
    QByteArrayView date;
    QByteArrayView time;
    QByteArrayView text;
};

// Opens one file and hands its edits to `takeEdit` one by one. The views in an edit point into
// `body`, which ends with this call, so `takeEdit` has to use or copy them before it returns.
template <class Take> void openEdits(const QByteArray& bytes, const DiaryKey& key, Take&& takeEdit) {
    using namespace RawSyncFiles;
    const QByteArray body = openBody(bytes, key);
    // Reading starts at byte 9, where the four-byte little-endian count of records stands; the
    // nine bytes before it are not needed here.
    qsizetype in = 1 + 8;
    const quint32 count = qFromLittleEndian<quint32>(take(body, in, 4).data());
    for (quint32 index = 0; index < count; ++index) {
        if (quint8(take(body, in, 1).front()) != kEntryEdited)
            throw std::runtime_error("an edits file holds another record");
        // Each take moves `in` forward, so the fields have to be read in the order they are
        // stored, and even the unused ones must be taken to reach the next.
        PlainEdit edit;
        edit.id = take(body, in, 16);
        edit.version = take(body, in, 16);
        take(body, in, 16 + 8); // writer, counter
        takeBlob(body, in);     // replaces
        edit.date = takeBlob(body, in);
        edit.time = takeBlob(body, in);
        edit.text = takeBlob(body, in);
        takeEdit(edit);
    }
}

// The statements of the raw receive, prepared once.
struct RawStatements {
    explicit RawStatements(sqlite3* db) {
        // Leads from the id an edit carries to the entry's number and its row in one step.
        prepare(db, find,
                "SELECT K.SAY, H.TARIH, H.SAAT, H.VERI FROM KIMLIK K JOIN HAYAT H ON H.SAY = K.SAY "
                "WHERE K.KIMLIK = ?");
        // The kept version gets a fixed zero id, counter 0 and an empty previous id, so the raw
        // side spends nothing on drawing or looking up any of them.
        prepare(db, keep, "INSERT INTO GECMIS (SAY, KIMLIK, SAYAC, ONCEKI, VERI) VALUES (?, zeroblob(16), 0, x'', ?)");
        prepare(db, write, "UPDATE HAYAT SET TARIH = ?, SAAT = ?, VERI = ? WHERE SAY = ?");
        prepare(db, head, "INSERT OR REPLACE INTO SURUM (SAY, KIMLIK, SAYAC, ONCEKI) VALUES (?, ?, 1, zeroblob(16))");
    }
    // Open statements would make sqlite3_close refuse to close the database, so they must be gone
    // before rawReceive gets there.
    ~RawStatements() {
        for (sqlite3_stmt* statement : {find, keep, write, head})
            sqlite3_finalize(statement);
    }
    static void prepare(sqlite3* db, sqlite3_stmt*& statement, const char* sql) {
        check(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr));
    }

    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* keep = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_stmt* head = nullptr;
};

// For statements that return no row: SQLITE_DONE is the only good result. The reset makes the
// statement ready for the next edit; its bindings stay until they are replaced.
void run(sqlite3* db, sqlite3_stmt* statement) {
    check(db, sqlite3_step(statement), SQLITE_DONE);
    sqlite3_reset(statement);
}

// One edit applied as the least must: the old text opened and sealed as an earlier version, the new one sealed for
// the row.
void applyRaw(sqlite3* db, RawStatements& statements, const PlainEdit& edit, const DiaryKey& key) {
    std::vector<unsigned char> plain;
    std::vector<unsigned char> sealed;
    sqlite3_bind_blob(statements.find, 1, edit.id.data(), int(edit.id.size()), SQLITE_STATIC);
    // An id without an entry yields SQLITE_DONE in place of a row and throws.
    check(db, sqlite3_step(statements.find), SQLITE_ROW);
    const qint64 number = sqlite3_column_int64(statements.find, 0);
    // Copied out, as the pointers from SQLite end with the reset below while the date and time are
    // still needed for sealing.
    const QByteArray date(reinterpret_cast<const char*>(sqlite3_column_text(statements.find, 1)));
    const QByteArray time(reinterpret_cast<const char*>(sqlite3_column_text(statements.find, 2)));
    if (!RawSealing::open(plain, static_cast<const unsigned char*>(sqlite3_column_blob(statements.find, 3)),
                          sqlite3_column_bytes(statements.find, 3), RawSealing::associatedData(number, date, time),
                          key.data()))
        throw std::runtime_error("an entry did not open");
    // Only after the blob has been opened, since the reset takes it away. It also ends the read of
    // HAYAT before the same row is updated.
    sqlite3_reset(statements.find);
    // The earlier version, sealed for its entry under another kind.
    QByteArray earlier = RawSealing::associatedData(number, date, time);
    // The second byte holds the kind. Changing it alone binds the old text to the same number,
    // date and time but as history, so it cannot be opened in place of the row's current text.
    earlier[1] = char(SealedKind::History);
    RawSealing::seal(sealed, QByteArray(reinterpret_cast<const char*>(plain.data()), qsizetype(plain.size())), earlier,
                     key.data());
    sqlite3_bind_int64(statements.keep, 1, number);
    // SQLite takes its own copy here because `sealed` is filled anew for the row below while this
    // binding still stands. The later blobs can be bound as SQLITE_STATIC, as they do not change
    // before their statement has run.
    sqlite3_bind_blob(statements.keep, 2, sealed.data(), int(sealed.size()), SQLITE_TRANSIENT);
    run(db, statements.keep);
    const QByteArray newDate = edit.date.toByteArray();
    const QByteArray newTime = edit.time.toByteArray();
    // Sealed with the edit's date and time and not the old ones, because the UPDATE writes these
    // into the row and the text opens only with what stands beside it.
    RawSealing::seal(sealed, edit.text.toByteArray(), RawSealing::associatedData(number, newDate, newTime), key.data());
    sqlite3_bind_text(statements.write, 1, newDate.constData(), int(newDate.size()), SQLITE_STATIC);
    sqlite3_bind_text(statements.write, 2, newTime.constData(), int(newTime.size()), SQLITE_STATIC);
    sqlite3_bind_blob(statements.write, 3, sealed.data(), int(sealed.size()), SQLITE_STATIC);
    sqlite3_bind_int64(statements.write, 4, number);
    run(db, statements.write);
    // Records the edit's version id as the entry's current one, in the same transaction as the
    // text.
    sqlite3_bind_int64(statements.head, 1, number);
    sqlite3_bind_blob(statements.head, 2, edit.version.data(), int(edit.version.size()), SQLITE_STATIC);
    run(db, statements.head);
}

qint64 rawReceive(const QString& diary, const QStringList& files, const DiaryKey& key) {
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(diary.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    // One transaction spans all files, so the cost of a durable commit is paid once for the 100
    // 000 edits. The synchronous level has to be set before it begins.
    check(db, sqlite3_exec(db, "PRAGMA synchronous = EXTRA; PRAGMA secure_delete = ON; BEGIN IMMEDIATE", nullptr,
                           nullptr, nullptr));
    qint64 applied = 0;
    {
        // The block ends the statements before the commit and the close.
        RawStatements statements(db);
        for (const QString& path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("could not read a sync file");
            // Edits are applied while the file is being read through, so only one file's plain
            // bytes are in memory at a time.
            openEdits(file.readAll(), key, [&](const PlainEdit& edit) {
                applyRaw(db, statements, edit, key);
                ++applied;
            });
        }
    }
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
    return applied;
}

void receiveLimit(benchmark::State& state, BenchData& data) {
    const Edited& from = edited(data);
    QStringList files;
    // The paths are gathered once, outside the timing; reading and opening the files belongs to
    // the timed work, as it does in ours.
    for (const SyncFileName& file : SyncFolderFiles::list(from.editsFolder).files)
        files << file.path;
    const QString diary = workPath(QStringLiteral("limit/DATA.MDB"));
    qint64 applied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Starts from the same synced diary as ours, again with the clock stopped.
        copyFile(from.receiver, diary);
        // The raw work does only its own: sync's bookkeeping of versions is left to ours.
        TestDiary::executeAt(diary, QStringLiteral("DROP TRIGGER SURUM_EKLENDI; DROP TRIGGER SURUM_DEGISTI"));
        state.ResumeTiming();
        applied = rawReceive(diary, files, *data.key());
    }
    if (applied != kEntries)
        state.SkipWithError("the raw receive did not apply every edit");
    state.counters["edits"] = kEntries;
}
} // namespace

void registerEditSyncBenchmarks(RatioReporter& ratios, BenchData& data) {
    // Wall time includes the waits for the disk at the commit, which CPU time would leave out.
    ratios.registerPair(
        "sync_receive_edits/100000", 1.5, Compare::WallTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { receiveOurs(state, data); },
        [&data](benchmark::State& state) { receiveLimit(state, data); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Editing an entry and listing its history through EntryHistory, against SQLite and libsodium called directly.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "DiarySchema.h"
#include "EntryHistory.h"
#include "RatioReporter.h"
#include "RawSealing.h"
#include "SqliteConnection.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {
constexpr int kEditedTextBytes = 1024;
// The entries the edits go round, spread over the whole diary; each is brought to a 1 KiB text before the timing.
constexpr int kEditedEntries = 64;
constexpr int kListedVersions = 100;
// The goal printEditSummary holds the listing's wall time against, printed as 16.0 ms.
constexpr double kFrameSeconds = 0.016;
// Shared by the registration and the summary, which finds the measured time under this name with
// "/ours" added.
constexpr const char* kListPair = "history_list/100";
const QString kComputer = QStringLiteral("masaüstü");

// Maps an iteration to an entry number from 1 to 100 000. Iteration 0 gives 1, iteration 1 gives
// 7920, and iteration 13 gives 102 947 % 100 000 + 1 = 2948; iteration 64 is back at 1. As 7919
// shares no factor with 100 000, the 64 entries of a round are all different.
qint64 editedEntry(std::int64_t iteration) {
    return 1 + ((iteration % kEditedEntries) * 7919) % kLargestDiary;
}

QString databasePath(const QString& folder) {
    return DiaryDatabase::inFolder(folder).path();
}

// A copy of the largest diary at the newest layout, its edited entries at 1 KiB texts, so that neither side pays for
// the tables' creation or edits an entry of another size.
QString editedCopy(BenchData& data, const QString& name, const QString& text) {
    const QString path = databasePath(data.copyOf(kLargestDiary, name));
    {
        // The block closes this connection before EntryHistory works on the same file.
        SqliteConnection connection(path);
        SqliteTransaction transaction(connection);
        DiarySchema::bringUpToDate(connection);
        transaction.commit();
    }
    // These edits go through the program's own code for both sides, so the raw side starts from
    // the same rows and the same history as ours.
    const EntryHistory history(path);
    for (int i = 0; i < kEditedEntries; ++i)
        history.edit(*data.key(), editedEntry(i), {}, {}, text, kComputer);
    return path;
}

// Steps report success as SQLITE_ROW or SQLITE_DONE and not as SQLITE_OK, so their callers pass
// the code they count on; any other one throws with SQLite's message.
void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The braces evaluate from left to right, so the text is fetched before its size is asked, the
// order SQLite wants. The bytes are copied and outlive the statement.
QByteArray columnText(sqlite3_stmt* row, int column) {
    return {reinterpret_cast<const char*>(sqlite3_column_text(row, column)), sqlite3_column_bytes(row, column)};
}

// The least an edit must do under the diary's rules: on its own connection (rollback journal, synchronous EXTRA,
// secure_delete), one write transaction that reads the row, opens its text, seals it again as a version of the
// history bound to the entry and a fresh id, seals the new text for the row, updates the row and inserts the version.
std::function<void()> rawEdit(const DiaryKeyPtr& key, const QByteArray& path, const QByteArray& plain) {
    // The counter lives in the closure, so successive calls go on round the edited entries instead
    // of hitting one row again and again.
    return [key, path, plain, iteration = std::int64_t(0)]() mutable {
        const qint64 number = editedEntry(iteration++);
        sqlite3* db = nullptr;
        check(db, sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
        check(db, sqlite3_exec(db,
                               "PRAGMA journal_mode = DELETE; PRAGMA synchronous = EXTRA; PRAGMA secure_delete = ON;"
                               " BEGIN IMMEDIATE",
                               nullptr, nullptr, nullptr));
        sqlite3_stmt* row = nullptr;
        check(db, sqlite3_prepare_v2(db, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?", -1, &row, nullptr));
        sqlite3_bind_int64(row, 1, number);
        check(db, sqlite3_step(row), SQLITE_ROW);
        const QByteArray date = columnText(row, 0);
        const QByteArray time = columnText(row, 1);
        std::vector<unsigned char> old;
        // The text opens only with the number, date and time it was sealed with, so these are read
        // from the same row as the blob.
        if (!RawSealing::open(old, static_cast<const unsigned char*>(sqlite3_column_blob(row, 2)),
                              sqlite3_column_bytes(row, 2), RawSealing::associatedData(number, date, time),
                              key->data()))
            throw std::runtime_error("the raw opening failed");
        // Not earlier: the blob's pointer belongs to the statement's current row and is gone once
        // this is finalized.
        sqlite3_finalize(row);
        QByteArray id(EntryHistory::kIdSize, Qt::Uninitialized);
        randombytes_buf(id.data(), id.size());
        std::vector<unsigned char> version;
        // A version is bound to its kind, its entry and its own id, the id in upper-case hex
        // standing where a row's date stands and the last part left empty. listLimit opens
        // versions with the same binding.
        RawSealing::seal(version, QByteArray(reinterpret_cast<const char*>(old.data()), qsizetype(old.size())),
                         RawSealing::associatedData(quint8(SealedKind::History), number, id.toHex().toUpper(), ""),
                         key->data());
        std::vector<unsigned char> current;
        // The edit leaves the row's date and time alone, so the new text is sealed with the old
        // ones and the UPDATE touches VERI only.
        RawSealing::seal(current, plain, RawSealing::associatedData(number, date, time), key->data());
        sqlite3_stmt* update = nullptr;
        check(db, sqlite3_prepare_v2(db, "UPDATE HAYAT SET VERI = ? WHERE SAY = ?", -1, &update, nullptr));
        sqlite3_bind_blob(update, 1, current.data(), int(current.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, number);
        check(db, sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        sqlite3_stmt* insert = nullptr;
        check(db, sqlite3_prepare_v2(db, "INSERT INTO GECMIS (SAY, KIMLIK, SAYAC, ONCEKI, VERI) VALUES (?, ?, 1, ?, ?)",
                                     -1, &insert, nullptr));
        sqlite3_bind_int64(insert, 1, number);
        sqlite3_bind_blob(insert, 2, id.constData(), int(id.size()), SQLITE_STATIC);
        // The raw side does not look up which version came before: the counter is a fixed 1 and
        // the previous id all zeros.
        sqlite3_bind_zeroblob(insert, 3, EntryHistory::kIdSize);
        sqlite3_bind_blob(insert, 4, version.data(), int(version.size()), SQLITE_STATIC);
        check(db, sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
        check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
        sqlite3_close(db);
    };
}

// Each side gets a copy of its own, brought to the same state, so neither edits what the other has
// already changed. The closures hold the key, the text and the paths by value, as they outlive
// this function.
RatioReporter::Operations prepareEdits(BenchData& data) {
    const DiaryKeyPtr key = data.key();
    const QString text = BenchData::sampleText(kEditedTextBytes, 11);
    const EntryHistory history(editedCopy(data, QStringLiteral("edit-ours"), text));
    const auto ours = [key, text, history, iteration = std::int64_t(0)]() mutable {
        history.edit(*key, editedEntry(iteration++), {}, {}, text, kComputer);
    };
    return {ours, rawEdit(key, editedCopy(data, QStringLiteral("edit-limit"), text).toUtf8(), text.toUtf8())};
}

// A diary whose first entry has been edited 100 times.
QString diaryWithLongHistory(BenchData& data) {
    const QString path = databasePath(data.copyOf(1000, QStringLiteral("history-100")));
    const EntryHistory history(path);
    // Every edit brings a text from another seed, 0 to 99, and leaves one more version behind.
    for (int i = 0; i < kListedVersions; ++i)
        history.edit(*data.key(), 1, {}, {}, BenchData::sampleText(kEditedTextBytes, i), kComputer);
    return path;
}

void listOurs(benchmark::State& state, BenchData& data) {
    // Copying the diary and editing it 100 times happens before the loop and is not timed.
    const EntryHistory history(diaryWithLongHistory(data));
    for (auto _ : state) {
        // The count is checked on every round, so a listing that drops versions cannot pass for a
        // fast one.
        const std::vector<EntryVersion> versions = history.versions(*data.key(), 1);
        if (versions.size() != std::size_t(kListedVersions))
            state.SkipWithError("the history does not list every version");
        benchmark::DoNotOptimize(versions.data());
    }
}

// One read on its own connection: every version of the entry, newest first, each opened.
void listLimit(benchmark::State& state, BenchData& data) {
    const QByteArray path = diaryWithLongHistory(data).toUtf8();
    std::vector<unsigned char> plain;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT KIMLIK, VERI FROM GECMIS WHERE SAY = 1 ORDER BY SIRA DESC", -1, &rows, nullptr);
        int opened = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            // The id is needed before the text can be opened, as it is part of what the version
            // was sealed with.
            const QByteArray id(static_cast<const char*>(sqlite3_column_blob(rows, 0)), sqlite3_column_bytes(rows, 0));
            // open's result counts as 0 or 1. The sum reaches 100 only if every version was found
            // and opened, so the check below catches a missing row as well as a failed opening.
            opened += RawSealing::open(
                plain, static_cast<const unsigned char*>(sqlite3_column_blob(rows, 1)), sqlite3_column_bytes(rows, 1),
                RawSealing::associatedData(quint8(SealedKind::History), 1, id.toHex().toUpper(), ""),
                data.key()->data());
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
        if (opened != kListedVersions)
            state.SkipWithError("the raw opening failed");
    }
}
} // namespace

void registerEditBenchmarks(RatioReporter& ratios, BenchData& data) {
    ratios.registerAlternating("edit_entry/100000", 1.3, benchmark::kMillisecond,
                               [&data] { return prepareEdits(data); });
    // No ratio is set for this pair, unlike the edits above; its measure is the time of one frame
    // in printEditSummary.
    ratios.registerPair(
        kListPair, std::nullopt, Compare::WallTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { listOurs(state, data); },
        [&data](benchmark::State& state) { listLimit(state, data); });
}

void printEditSummary(const RatioReporter& ratios) {
    const std::string ours = std::string(kListPair) + "/ours";
    // A run without a result for this pair prints no line at all.
    const auto wall = ratios.seconds(ours, Compare::WallTime);
    if (!wall)
        return;
    char line[200];
    // snprintf cuts a line that would not fit the buffer. A listing of 15 ms or of exactly 16 ms
    // is "met", one of 17 ms "MISSED".
    std::snprintf(line, sizeof line,
                  "%-20s wall %s to list the history of an entry of 100 versions (goal %.1f ms: %s)\n", "history_list",
                  ratios.describe(ours, Compare::WallTime).c_str(), kFrameSeconds * 1000,
                  *wall <= kFrameSeconds ? "met" : "MISSED");
    std::cout << line << std::flush;
}

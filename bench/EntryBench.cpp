// SPDX-License-Identifier: GPL-3.0-or-later
// Viewing and saving one entry through the store and the vault, against SQLite and libsodium called directly.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "RatioReporter.h"
#include "RawSealing.h"

#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {
constexpr int kSavedTextBytes = 800;

// Entry numbers spread over the whole diary, the same sequence for ours and the limit.
qint64 entryNumber(std::int64_t iteration) {
    return 1 + (iteration * 7919) % kLargestDiary;
}

QByteArray databasePath(const QString& folder) {
    return DiaryDatabase::inFolder(folder).path().toUtf8();
}

void viewOurs(benchmark::State& state, BenchData& data) {
    const DiaryDatabase database = DiaryDatabase::inFolder(data.folderWith(kLargestDiary));
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const Entry entry = database.fetchEntry(entryNumber(iteration++));
        const QString text = Vault::coz(*data.key(), entry.sealedText, entry.place());
        benchmark::DoNotOptimize(text.constData());
    }
}

// One read on its own connection, as every store operation is by design: open, look up SAY = ?, decrypt, close.
void viewLimit(benchmark::State& state, BenchData& data) {
    const QByteArray path = databasePath(data.folderWith(kLargestDiary));
    std::vector<unsigned char> plain;
    std::int64_t iteration = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?", -1, &query, nullptr);
        const qint64 number = entryNumber(iteration++);
        sqlite3_bind_int64(query, 1, number);
        sqlite3_step(query);
        const QByteArray date(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                              sqlite3_column_bytes(query, 0));
        const QByteArray time(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)),
                              sqlite3_column_bytes(query, 1));
        const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(query, 2));
        if (!RawSealing::open(plain, sealed, sqlite3_column_bytes(query, 2),
                              RawSealing::associatedData(number, date, time), data.key()->data()))
            state.SkipWithError("the raw decryption failed");
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
}

// The least a save must do under the diary's rules: on its own connection with the rollback journal (DELETE) at
// `synchronous`, one write transaction that picks the entry's number, seals the text for that number, date and time
// with a fresh nonce and inserts the row, so that the file is complete once it returns.
std::function<void()> rawSave(const DiaryKeyPtr& key, const QByteArray& path, const QByteArray& plain,
                              const char* synchronous) {
    const QByteArray pragmas =
        QByteArray("PRAGMA journal_mode = DELETE; PRAGMA synchronous = ") + synchronous + "; BEGIN IMMEDIATE";
    return [key, path, plain, pragmas] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt* next = nullptr;
        sqlite3_prepare_v2(db, "SELECT coalesce(max(SAY), 0) + 1 FROM HAYAT", -1, &next, nullptr);
        sqlite3_step(next);
        const qint64 number = sqlite3_column_int64(next, 0);
        sqlite3_finalize(next);
        std::vector<unsigned char> sealed;
        RawSealing::seal(sealed, plain, RawSealing::associatedData(number, "07.05.2006", "14:05:09"), key->data());
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
        sqlite3_bind_int64(insert, 1, number);
        sqlite3_bind_text(insert, 2, "07.05.2006", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, "14:05:09", -1, SQLITE_STATIC);
        sqlite3_bind_blob(insert, 4, sealed.data(), int(sealed.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(insert);
        sqlite3_finalize(insert);
        const int committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (rc != SQLITE_DONE || committed != SQLITE_OK)
            throw std::runtime_error("the raw insert failed");
    };
}

// A save through the store against the raw save at the store's setting, synchronous EXTRA. Each appends to its own
// copy of the same diary.
RatioReporter::Operations prepareSaves(BenchData& data) {
    const DiaryKeyPtr key = data.key();
    const QString text = BenchData::sampleText(kSavedTextBytes, 7);
    const DiaryDatabase database = DiaryDatabase::inFolder(data.copyOf(1000, QStringLiteral("save-ours")));
    const auto ours = [key, text, database] {
        database.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), *key, text);
    };
    return {ours, rawSave(key, databasePath(data.copyOf(1000, QStringLiteral("save-limit"))), text.toUtf8(), "EXTRA")};
}

// What EXTRA costs over FULL in SQLite alone: the folder flush after the journal's deletion, without which a power
// cut can bring the journal back and undo a save that returned. Reported, with no goal.
RatioReporter::Operations prepareSynchronousCost(BenchData& data) {
    const QByteArray plain = BenchData::sampleText(kSavedTextBytes, 7).toUtf8();
    return {rawSave(data.key(), databasePath(data.copyOf(1000, QStringLiteral("save-extra"))), plain, "EXTRA"),
            rawSave(data.key(), databasePath(data.copyOf(1000, QStringLiteral("save-full"))), plain, "FULL")};
}
} // namespace

void registerEntryBenchmarks(RatioReporter& ratios, BenchData& data) {
    ratios.registerPair(
        "view_entry/100000", 1.5, Compare::CpuTime, benchmark::kMicrosecond,
        [&data](benchmark::State& state) { viewOurs(state, data); },
        [&data](benchmark::State& state) { viewLimit(state, data); });
    ratios.registerAlternating("save_entry", 1.3, benchmark::kMillisecond, [&data] { return prepareSaves(data); });
    ratios.registerAlternating("save_extra_vs_full", std::nullopt, benchmark::kMillisecond,
                               [&data] { return prepareSynchronousCost(data); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A password change on a diary of 10 000 entries: every entry opened and sealed again under a new diary key and the
// password record rewritten, in one transaction. Ours (without the two key derivations) against SQLite and
// libsodium called directly; then the whole change as the password change screen makes it, derivations included.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "RatioReporter.h"
#include "RawSealing.h"

#include <cstdio>
#include <iostream>
#include <sqlite3.h>
#include <stdexcept>

namespace {
constexpr int kEntries = 10000;
constexpr const char* kWhole = "password_change/10000/whole";
constexpr double kWholeGoalSeconds = 1.0;

// Two keys with a record for each; every call changes from the current one to the other.
struct KeyPair {
    DiaryKeyPtr keys[2];
    QByteArray records[2];
    int current = 0;
};

QString preparedCopy(BenchData& data, const QString& name) {
    const QString folder = data.copyOf(kEntries, name);
    DiaryDatabase::inFolder(folder).addPasswordRecord(data.passwordRecord());
    return folder;
}

std::shared_ptr<KeyPair> keyPair(BenchData& data) {
    auto pair = std::make_shared<KeyPair>();
    pair->keys[0] = data.key();
    pair->keys[1] = DiaryKey::random();
    pair->records[0] = data.passwordRecord();
    pair->records[1] = data.passwordRecord();
    return pair;
}

void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The least the change must do: in one write transaction, read every entry, open it with the old key, seal it with
// the new one for the same number, date and time, write it back, rewrite the record, commit.
void rawChange(const QByteArray& path, const DiaryKey& from, const DiaryKey& to, const QByteArray& record) {
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    check(db, sqlite3_exec(db, "PRAGMA synchronous = EXTRA; BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* update = nullptr;
    check(db, sqlite3_prepare_v2(db, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT", -1, &rows, nullptr));
    check(db, sqlite3_prepare_v2(db, "UPDATE HAYAT SET VERI = ? WHERE SAY = ?", -1, &update, nullptr));
    std::vector<unsigned char> plain;
    std::vector<unsigned char> sealed;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const qint64 number = sqlite3_column_int64(rows, 0);
        const QByteArray date(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                              sqlite3_column_bytes(rows, 1));
        const QByteArray time(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)),
                              sqlite3_column_bytes(rows, 2));
        const QByteArray extra = RawSealing::associatedData(number, date, time);
        if (!RawSealing::open(plain, static_cast<const unsigned char*>(sqlite3_column_blob(rows, 3)),
                              sqlite3_column_bytes(rows, 3), extra, from.data()))
            throw std::runtime_error("the raw decryption failed");
        const QByteArray text(reinterpret_cast<const char*>(plain.data()), qsizetype(plain.size()));
        RawSealing::seal(sealed, text, extra, to.data());
        sqlite3_bind_blob(update, 1, sealed.data(), int(sealed.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, number);
        check(db, sqlite3_step(update), SQLITE_DONE);
        sqlite3_reset(update);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(update);
    sqlite3_stmt* admin = nullptr;
    check(db, sqlite3_prepare_v2(db, "UPDATE Admin SET pass = ? WHERE rowid = 1", -1, &admin, nullptr));
    sqlite3_bind_blob(admin, 1, record.constData(), int(record.size()), SQLITE_STATIC);
    check(db, sqlite3_step(admin), SQLITE_DONE);
    sqlite3_finalize(admin);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

RatioReporter::Operations prepareChanges(BenchData& data) {
    const DiaryDatabase ours = DiaryDatabase::inFolder(preparedCopy(data, QStringLiteral("change-ours")));
    const QByteArray limitPath =
        DiaryDatabase::inFolder(preparedCopy(data, QStringLiteral("change-limit"))).path().toUtf8();
    const std::shared_ptr<KeyPair> oursKeys = keyPair(data);
    const std::shared_ptr<KeyPair> limitKeys = keyPair(data);
    return {[ours, oursKeys] {
                const int next = 1 - oursKeys->current;
                ours.replaceDiaryKey(*oursKeys->keys[oursKeys->current], *oursKeys->keys[next],
                                     oursKeys->records[next]);
                oursKeys->current = next;
            },
            [limitPath, limitKeys] {
                const int next = 1 - limitKeys->current;
                rawChange(limitPath, *limitKeys->keys[limitKeys->current], *limitKeys->keys[next],
                          limitKeys->records[next]);
                limitKeys->current = next;
            }};
}

// As the password change screen does it: open the record with the current password, then change the password.
void wholeChange(benchmark::State& state, BenchData& data) {
    const DiaryDatabase database = DiaryDatabase::inFolder(preparedCopy(data, QStringLiteral("change-whole")));
    for (auto _ : state) {
        const DiaryKeyPtr key = Vault::openPasswordRecord(database.firstPasswordRecord(), BenchData::password());
        if (!key) {
            state.SkipWithError("the password did not open its record");
            return;
        }
        database.changePassword(*key, BenchData::password());
    }
}
} // namespace

void registerPasswordChangeBenchmarks(RatioReporter& ratios, BenchData& data) {
    ratios.registerAlternating("password_change/10000", 1.5, benchmark::kMillisecond,
                               [&data] { return prepareChanges(data); });
    ratios.registerSingle(kWhole, Compare::WallTime, benchmark::kMillisecond,
                          [&data](benchmark::State& state) { wholeChange(state, data); });
}

void printPasswordChangeSummary(const RatioReporter& ratios) {
    const auto wall = ratios.seconds(kWhole, Compare::WallTime);
    if (!wall)
        return;
    char line[240];
    std::snprintf(line, sizeof line,
                  "%-20s wall %s for a whole password change of %d entries, both key derivations included "
                  "(goal about %.1f s: %s)\n",
                  "password_change", ratios.describe(kWhole, Compare::WallTime).c_str(), kEntries, kWholeGoalSeconds,
                  *wall <= kWholeGoalSeconds * 1.2 ? "met" : "MISSED");
    std::cout << line << std::flush;
}

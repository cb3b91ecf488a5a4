// SPDX-License-Identifier: GPL-3.0-or-later
// An automatic copy of a 100 000-entry diary, checked before it counts, against the least such a copy must do: a
// snapshot with SQLite's backup API in one step, flushed to disk, renamed into place, and every entry read back and
// opened with libsodium. SQLite's integrity check of the copy is reported as work the limit leaves out.
#include "AutoBackupCopy.h"
#include "BenchData.h"
#include "DiaryDatabase.h"
#include "Benchmarks.h"
#include "RatioReporter.h"
#include "RawSealing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// Times two ways of copying one diary, and a check of it on its own. diaryFolder builds the diary
// on its first call and hands the same folder to all three benchmarks, while both copiers write
// into the folder held by copies. After its loop each copier compares the number of entries it got
// with kEntries and marks the run as an error if they differ, so an incomplete copy cannot pass
// for a fast one.
constexpr int kEntries = kLargestDiary;
const QDateTime kMoment(QDate(2026, 12, 13), QTime(18, 5));

// The largest diary with a password record, as a copy must have one to count.
const QString& diaryFolder(BenchData& data) {
    // Runs once, for whichever benchmark asks first; later calls return the same folder. The
    // benchmarks call this before their timed loops, so generating the diary is not measured.
    static const QString folder = [&data] {
        const QString made = data.copyOf(kEntries, QStringLiteral("otomatik"));
        DiaryDatabase::inFolder(made).addPasswordRecord(data.passwordRecord());
        return made;
    }();
    return folder;
}

// Made on first use and removed with its contents when the program exits.
QTemporaryDir& copies() {
    static QTemporaryDir dir;
    return dir;
}

void copyOurs(benchmark::State& state, BenchData& data) {
    const QString& folder = diaryFolder(data);
    qint64 entries = 0;
    // The count is overwritten on each pass, so the check below judges the last copy.
    for (auto _ : state)
        entries = AutoBackupCopy::take({folder, copies().path(), kMoment, {1, 0, 0}, {}}, *data.key()).entries;
    if (entries != kEntries)
        state.SkipWithError("the copy did not hold every entry");
}

// Returns how many rows opened under `key`. The number, date and time of a row are authenticated
// along with its text, so a row with any of them changed does not open and is missing from the
// total.
qint64 openEveryEntry(const QByteArray& path, const unsigned char* key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT", -1, &rows, nullptr);
    // Kept outside the loop so that its memory can serve one row after another.
    std::vector<unsigned char> plain;
    qint64 opened = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const QByteArray date(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                              sqlite3_column_bytes(rows, 1));
        const QByteArray time(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)),
                              sqlite3_column_bytes(rows, 2));
        // Used in place without a copy: the pointer stays valid until the next sqlite3_step, and
        // the entry is opened before that.
        const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(rows, 3));
        opened += RawSealing::open(plain, sealed, sqlite3_column_bytes(rows, 3),
                                   RawSealing::associatedData(sqlite3_column_int64(rows, 0), date, time), key);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return opened;
}

void copyLimit(benchmark::State& state, BenchData& data) {
    const QByteArray source = QFile::encodeName(QDir(diaryFolder(data)).filePath(QStringLiteral("DATA.MDB")));
    const QByteArray temporary = QFile::encodeName(copies().filePath(QStringLiteral("raw.tmp")));
    const QByteArray target = QFile::encodeName(copies().filePath(QStringLiteral("raw.zrv")));
    qint64 opened = 0;
    // Each pass begins by removing the temporary file, so that SQLite always fills a new one.
    for (auto _ : state) {
        ::unlink(temporary.constData());
        sqlite3* from = nullptr;
        sqlite3* to = nullptr;
        sqlite3_open_v2(source.constData(), &from, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open_v2(temporary.constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // A failed copy would be thrown away, so a rollback journal would only add work to the
        // limit.
        sqlite3_exec(to, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        // -1 asks for all remaining pages, so one call is enough and no loop is needed.
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        sqlite3_close(to);
        sqlite3_close(from);
        // fsync flushes the file whichever descriptor wrote it, so a read-only one opened after
        // SQLite has closed will do.
        const int fd = ::open(temporary.constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
        // Reads the copy under its temporary name, so the check comes before the rename.
        opened = openEveryEntry(temporary, data.key()->data());
        ::rename(temporary.constData(), target.constData());
    }
    if (opened != kEntries)
        state.SkipWithError("the raw copy did not open every entry");
}

// Checks the source diary, which holds the same entries as a copy, so no copy has to be made
// first. Opening a new connection on each pass keeps SQLite's page cache from carrying over. The
// result rows are discarded, as only the time matters.
void integrityCheck(benchmark::State& state, BenchData& data) {
    const QByteArray path = QFile::encodeName(QDir(diaryFolder(data)).filePath(QStringLiteral("DATA.MDB")));
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
} // namespace

void registerAutoBackupBenchmarks(RatioReporter& ratios, BenchData& data) {
    // Wall time counts the waiting for the disk in fsync, which CPU time would leave out. The
    // lambdas keep a reference to `data`, so it must outlive the benchmarks.
    ratios.registerPair(
        "auto_backup_copy/100000", 1.3, Compare::WallTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { copyOurs(state, data); },
        [&data](benchmark::State& state) { copyLimit(state, data); });
    // Carries the same name as the pair above, the copy whose extra work it reports.
    ratios.registerUnavoidable("auto_backup_copy/100000", "integrity_check",
                               [&data](benchmark::State& state) { integrityCheck(state, data); });
}

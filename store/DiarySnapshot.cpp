// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarySnapshot.h"

#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"

#include <sqlite3.h>
#include <utility>

namespace {
// Pages copied while the diary is held for reading; 256 pages of 4 KiB take a few milliseconds.
constexpr int kPagesPerStep = 256;
constexpr int kPauseWhenBusyMs = 20;
// A writer holds the diary for milliseconds; one that holds it this long is stuck, and the copy gives up.
constexpr int kLongestWaitMs = 30'000;

class Backup final {
public:
    Backup(const SqliteConnection& target, const SqliteConnection& source)
        : target_(target)
        , backup_(sqlite3_backup_init(target.handle(), "main", source.handle(), "main")) {
        if (!backup_)
            target.fail(sqlite3_errcode(target.handle()));
    }
    ~Backup() {
        if (backup_)
            sqlite3_backup_finish(backup_);
    }
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    int step(int pages) { return sqlite3_backup_step(backup_, pages); }
    int pageCount() const { return sqlite3_backup_pagecount(backup_); }

    void finish() {
        const int rc = sqlite3_backup_finish(std::exchange(backup_, nullptr));
        if (rc != SQLITE_OK)
            target_.fail(rc);
    }

private:
    const SqliteConnection& target_;
    sqlite3_backup* backup_;
};
} // namespace

void DiarySnapshot::write(const QString& source, const QString& target, const std::function<bool()>& stopped) {
    // Read and write: a journal left by a crash is rolled back on the first read, as every opening of the diary does.
    const SqliteConnection from(source);
    const SqliteConnection to(target);
    // The copy counts only once it is whole and checked; a copy cut short is thrown away, so it needs no journal.
    SqliteStatement(to, "PRAGMA journal_mode = OFF").step();
    Backup backup(to, from);
    for (int waited = 0, steps = 0;;) {
        // Saves in a row (an import) make SQLite start afresh again and again; past four times the steps a whole copy
        // takes, the rest is copied in one step, holding the saves off for that long.
        const bool tooLong = ++steps > 4 * (backup.pageCount() / kPagesPerStep + 1);
        if (stopped && stopped())
            throw Failure(FailureNumber::kCopyStopped, QStringLiteral("Kopya yarıda bırakıldı (%1)").arg(target));
        const int rc = backup.step(tooLong ? -1 : kPagesPerStep);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_OK) {
            waited = 0;
        } else if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < kLongestWaitMs) {
            sqlite3_sleep(kPauseWhenBusyMs);
            waited += kPauseWhenBusyMs;
        } else {
            // The step's error (a full disk, a damaged page, a writer that never lets go) is the copy's.
            backup.finish();
            throw Failure(rc, QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errstr(rc)), target));
        }
    }
    backup.finish();
}

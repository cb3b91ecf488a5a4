// SPDX-License-Identifier: GPL-3.0-or-later
// The child whose file operations the crash-state explorer records. It runs one operation of the diary on FOLDER and
// marks in the record each call that returned, so the checks know which calls a crash at each point follows.
//   crash_child save FOLDER KEY                    saves CrashScenario::savedTexts() one after the other
//   crash_child raw-save FOLDER KEY SYNCHRONOUS    the same with SQLite called directly at the given synchronous
//   crash_child delete FOLDER NUMBER
//   crash_child backup FOLDER | backup-copy FOLDER   the backup with its stamp, or the copy alone
//   crash_child restore FOLDER
//   crash_child password FOLDER OLD NEW           changes the password from OLD to NEW
//   crash_child sync FOLDER KEY                   one sync pass through FOLDER/esit (CrashSync), each step marked
//   crash_child die-in-transaction FOLDER         not recorded: dies in a transaction, leaving a hot journal
//   and the operations of CrashOperations.h and RecoveryOperation.h
// KEY is the diary key in hex. Exit code 0 after success; 3 after a Failure, printed; 2 for bad arguments; 4 when the
// recorder is not loaded.
#include "CrashOperations.h"
#include "CrashScenario.h"
#include "CrashStore.h"
#include "CrashSync.h"
#include "DiaryFiles.h"
#include "Failure.h"
#include "RecoveryOperation.h"

#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {
constexpr int kUsage = 2;
constexpr int kFailed = 3;
constexpr int kNotRecorded = 4;

using Mark = void (*)(const char*);
Mark markInRecord = nullptr;

void returned(const QString& what) {
    if (!markInRecord) {
        std::fputs("the file operation recorder is not loaded\n", stderr);
        std::exit(kNotRecorded);
    }
    markInRecord(what.toUtf8().constData());
}

std::unique_ptr<DiaryKey> keyFrom(const QString& hex) {
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.size() != DiaryKey::kSize)
        throw std::invalid_argument("bad key");
    auto key = std::make_unique<DiaryKey>();
    std::memcpy(key->data(), bytes.constData(), DiaryKey::kSize);
    return key;
}

QString stepName(SyncStep step) {
    switch (step) {
    case SyncStep::FileWritten:
        return QStringLiteral("sync file written");
    case SyncStep::FileRecorded:
        return QStringLiteral("sync file recorded");
    case SyncStep::EntriesApplied:
        return QStringLiteral("sync file applied");
    case SyncStep::FileRewritten:
        return QStringLiteral("sync file rewritten");
    }
    return {};
}

// One pass, each of its steps marked once it is done; the pass's own count closes the record.
void syncPass(const DiaryDatabase& database, const QString& folder, const QString& keyHex) {
    const SyncOutcome outcome =
        CrashSync::pass(database.path(), CrashSync::folderIn(folder), CrashSync::kHere, CrashSync::kHereName,
                        keyFrom(keyHex), [](SyncStep step) { returned(stepName(step)); });
    if (outcome.folderMissing || !outcome.setAside.isEmpty() || outcome.newerFormat || outcome.stopped)
        throw Failure(EIO, QStringLiteral("the sync pass did not go through: %1 set aside")
                               .arg(outcome.setAside.join(QLatin1Char(' '))));
    returned(QStringLiteral("sync pass done: %1 sent, %2 received, %3 deleted")
                 .arg(outcome.sent)
                 .arg(outcome.received)
                 .arg(outcome.deleted));
}

void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Failure(rc, QString::fromUtf8(sqlite3_errmsg(db)));
}

// A save as the store makes it, on a connection that runs at `synchronous` instead of the store's setting: the entry's
// number is taken inside the transaction, so its sealed text can name it.
qint64 rawSave(const QString& path, const QString& synchronous, const DiaryKey& key, const QString& text) {
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    qint64 number = 0;
    try {
        const QByteArray pragmas = "PRAGMA synchronous = " + synchronous.toLatin1() + "; PRAGMA secure_delete = ON";
        check(db, sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr));
        check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        sqlite3_stmt* next = nullptr;
        check(db, sqlite3_prepare_v2(db,
                                     "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'HAYAT'), 0), "
                                     "coalesce((SELECT max(SAY) FROM HAYAT), 0)) + 1",
                                     -1, &next, nullptr));
        check(db, sqlite3_step(next));
        number = sqlite3_column_int64(next, 0);
        sqlite3_finalize(next);
        const QByteArray sealed = CrashStore::sealEntry(key, number, CrashScenario::kDate, CrashScenario::kTime, text);
        const QByteArray date = CrashScenario::kDate.toUtf8();
        const QByteArray time = CrashScenario::kTime.toUtf8();
        sqlite3_stmt* insert = nullptr;
        check(db, sqlite3_prepare_v2(db, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)", -1, &insert,
                                     nullptr));
        sqlite3_bind_int64(insert, 1, number);
        sqlite3_bind_text(insert, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, time.constData(), int(time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 4, sealed.constData(), int(sealed.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(insert);
        sqlite3_finalize(insert);
        check(db, rc);
        check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    check(db, sqlite3_close(db));
    return number;
}

// Writes more than a cache of two pages holds inside one transaction, so SQLite spills pages into DATA.MDB before the
// commit, then dies as a crash would: the journal it leaves is hot.
int dieInTransaction(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return kFailed;
    sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 6; ++i)
        sqlite3_exec(db, "INSERT INTO HAYAT (TARIH, SAAT, VERI) VALUES ('yarım', 'kalan', zeroblob(3000))", nullptr,
                     nullptr, nullptr);
    sqlite3_exec(db, "UPDATE HAYAT SET TARIH = 'bozuk'", nullptr, nullptr, nullptr);
    std::raise(SIGKILL);
    return kFailed;
}

int run(const QStringList& args) {
    if (CrashOperations::run(args, returned) || RecoveryOperation::run(args, returned))
        return 0;
    const QString& operation = args.value(0);
    const QString& folder = args.value(1);
    const DiaryDatabase database = DiaryDatabase::inFolder(folder);
    if (operation == QLatin1String("save") && args.size() == 3) {
        const auto key = keyFrom(args[2]);
        for (const QString& text : CrashScenario::savedTexts())
            returned(QStringLiteral("saved %1")
                         .arg(CrashStore::saveEntry(database, *key, CrashScenario::kDate, CrashScenario::kTime, text)));
    } else if (operation == QLatin1String("raw-save") && args.size() == 4) {
        const auto key = keyFrom(args[2]);
        for (const QString& text : CrashScenario::savedTexts())
            returned(QStringLiteral("saved %1").arg(rawSave(database.path(), args[3], *key, text)));
    } else if (operation == QLatin1String("delete") && args.size() == 3) {
        database.deleteEntry(args[2].toLongLong());
        returned(QStringLiteral("deleted %1").arg(args[2]));
    } else if ((operation == QLatin1String("backup") || operation == QLatin1String("backup-copy")) &&
               args.size() == 2) {
        DiaryFiles::takeBackup(folder);
        returned(QStringLiteral("backup copied"));
        if (operation == QLatin1String("backup")) {
            database.addBackupStamp(CrashScenario::kStamp);
            returned(QStringLiteral("backup stamped"));
        }
    } else if (operation == QLatin1String("password") && args.size() == 4) {
        CrashStore::changePassword(database, args[2], args[3]);
        returned(QStringLiteral("password changed"));
    } else if (operation == QLatin1String("sync") && args.size() == 3) {
        syncPass(database, folder, args[2]);
    } else if (operation == QLatin1String("die-in-transaction") && args.size() == 2) {
        return dieInTransaction(database.path());
    } else if (operation == QLatin1String("restore") && args.size() == 2) {
        DiaryFiles::restoreBackup(folder);
        returned(QStringLiteral("restored"));
        database.addBackupStamp(CrashScenario::kStamp);
        returned(QStringLiteral("restore stamped"));
    } else {
        return kUsage;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    markInRecord = reinterpret_cast<Mark>(dlsym(RTLD_DEFAULT, "crash_record_mark"));
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        return run(args);
    } catch (const Failure& failure) {
        std::printf("failed %d %s\n", failure.number(), failure.description().toUtf8().constData());
        return kFailed;
    } catch (const std::invalid_argument&) {
        return kUsage;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A child process for the tests of interrupted copies. It runs one backup or restore and can kill itself at a
// chosen step, or it leaves a hot journal by dying inside a transaction on DATA.MDB.
//   backup_child backup|restore FOLDER [kill-at written|synced|verified|renamed] [file-size-limit BYTES]
//   backup_child autocopy FOLDER password PASSWORD at yyyy-MM-dd-HHmm [kill-at ...]: an automatic copy into
//     FOLDER/yedek that keeps one copy a day
//   backup_child interrupt-transaction FOLDER
// Exit code 0 after success; 3 after a Failure, whose number and description are printed on two lines.
#include "AutoBackupCopy.h"
#include "BackupCopies.h"
#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "Failure.h"

#include <QFileInfo>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {
constexpr int kFailed = 3;
constexpr int kUsage = 2;

std::optional<CopyStep> stepNamed(const QString& name) {
    const QStringList names = {"written", "synced", "verified", "renamed"};
    const qsizetype index = names.indexOf(name);
    return index < 0 ? std::nullopt : std::optional(static_cast<CopyStep>(index));
}

// Past the limit a write fails with EFBIG, as on a full disk, instead of raising SIGXFSZ.
void limitFileSize(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    setrlimit(RLIMIT_FSIZE, &fileSize);
}

// Writes more than the page cache holds inside one transaction, so SQLite writes pages into DATA.MDB before
// the commit, then dies: the journal it leaves is hot.
int interruptTransaction(const QString& folder) {
    sqlite3* db = nullptr;
    const QByteArray path = DiaryDatabase::inFolder(folder).path().toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return kFailed;
    sqlite3_exec(db, "PRAGMA cache_size = 2", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 100; ++i)
        sqlite3_exec(db, "INSERT INTO HAYAT (TARIH, SAAT, VERI) VALUES ('yarım', 'kalan', zeroblob(8192))", nullptr,
                     nullptr, nullptr);
    sqlite3_exec(db, "UPDATE HAYAT SET TARIH = 'bozuk'", nullptr, nullptr, nullptr);
    std::raise(SIGKILL);
    return kFailed;
}
void autoCopy(const QString& folder, const QString& password, const QDateTime& at, const CopyObserver& observer) {
    const DiaryKeyPtr key = Vault::openPasswordRecord(DiaryDatabase::inFolder(folder).firstPasswordRecord(), password);
    if (!key || !at.isValid())
        std::exit(kUsage);
    // Every copy in the folder counts as this diary's own, as the diary's settings would say.
    const QString copies = folder + QStringLiteral("/yedek");
    QStringList written;
    for (const BackupCopy& copy : BackupCopies::list(copies))
        written << QFileInfo(copy.path).fileName();
    AutoBackupCopy::take({folder, copies, at, {1, 0, 0}, written}, *key, observer);
}
} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 2 && args[0] == QLatin1String("interrupt-transaction"))
        return interruptTransaction(args[1]);
    if (args.size() < 2 || args.size() % 2 != 0)
        return kUsage;

    std::optional<CopyStep> killAt;
    QString password;
    QDateTime at;
    for (qsizetype i = 2; i < args.size(); i += 2) {
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == QLatin1String("kill-at")) {
            killAt = stepNamed(value);
            if (!killAt)
                return kUsage;
        } else if (option == QLatin1String("password")) {
            password = value;
        } else if (option == QLatin1String("at")) {
            at = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd-HHmm"));
        } else if (option == QLatin1String("file-size-limit")) {
            limitFileSize(value.toULongLong());
        } else {
            return kUsage;
        }
    }
    const CopyObserver observer = [killAt](CopyStep step) {
        if (step == killAt)
            std::raise(SIGKILL);
    };

    std::puts("started");
    std::fflush(stdout);
    try {
        if (args[0] == QLatin1String("backup"))
            DiaryFiles::takeBackup(args[1], observer);
        else if (args[0] == QLatin1String("restore"))
            DiaryFiles::restoreBackup(args[1], observer);
        else if (args[0] == QLatin1String("autocopy"))
            autoCopy(args[1], password, at, observer);
        else
            return kUsage;
    } catch (const Failure& failure) {
        std::printf("%d\n%s\n", failure.number(), failure.description().toUtf8().constData());
        return kFailed;
    }
    return 0;
}

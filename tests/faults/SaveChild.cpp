// SPDX-License-Identifier: GPL-3.0-or-later
// A child process for the tests of killed saves. It saves entries through the store with the diary key it is given
// until it is killed, and names each entry only after its save returned.
//   save_child save|cycle FOLDER KEY RUN
// KEY is the diary key in hex; RUN picks the texts (SavedEntries::text). "cycle" also backs the diary up and restores
// it after each save, recording each copy as the backup screen does.
// Lines on stdout: "started", then "saved NUMBER INDEX" after each save, "backup" and "restored" after each copy.
// Exit code 0 after kMaxEntries saves; 3 after a Failure, whose number and description follow "failed".
#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "Failure.h"
#include "SavedEntries.h"
#include "Vault.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>

namespace {
constexpr int kUsage = 2;
constexpr int kFailed = 3;
// Bounds the files the child can leave should nobody kill it.
constexpr int kMaxEntries = 2000;
const QString kStamp = QStringLiteral("07.05.2006 - 14:05:09");

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void saveInLoop(const QString& folder, const DiaryKey& key, int run, bool cycle) {
    const DiaryDatabase database = DiaryDatabase::inFolder(folder);
    for (int index = 0; index < kMaxEntries; ++index) {
        const qint64 number =
            database.addEntry(SavedEntries::kDate, SavedEntries::kTime, key, SavedEntries::text(run, index));
        say(QStringLiteral("saved %1 %2").arg(number).arg(index));
        if (!cycle)
            continue;
        DiaryFiles::takeBackup(folder);
        database.addBackupStamp(kStamp);
        say(QStringLiteral("backup"));
        DiaryFiles::restoreBackup(folder);
        database.addBackupStamp(kStamp);
        say(QStringLiteral("restored"));
    }
}
} // namespace

int main(int argc, char** argv) {
    // Never outlive a test that died itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 5)
        return kUsage;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QByteArray keyBytes = QByteArray::fromHex(argv[3]);
    if ((mode != QLatin1String("save") && mode != QLatin1String("cycle")) || keyBytes.size() != DiaryKey::kSize)
        return kUsage;
    DiaryKey key;
    std::memcpy(key.data(), keyBytes.constData(), DiaryKey::kSize);

    say(QStringLiteral("started"));
    try {
        saveInLoop(QString::fromLocal8Bit(argv[2]), key, std::atoi(argv[4]), mode == QLatin1String("cycle"));
    } catch (const Failure& failure) {
        say(QStringLiteral("failed %1 %2").arg(failure.number()).arg(failure.description()));
        return kFailed;
    }
    return 0;
}

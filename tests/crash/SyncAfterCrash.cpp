// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncAfterCrash.h"

#include "CrashLayout.h"
#include "CrashSync.h"
#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "Failure.h"
#include "FileOpLog.h"
#include "ProgramFolder.h"
#include "SyncJoin.h"
#include "SyncPasswordChange.h"
#include "SyncSettings.h"
#include "SyncTestBed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {
// Takes a crash state through the program's next steps and throws at the first one that goes
// wrong. The call operator logs in, checks the replaced diary before letting go of it, turns sync
// on, then lets two installations pass in turn through one folder until nothing moves, and last
// compares what both hold. Each step may hand back another key, which the Side carries into the
// next one. The derived keys and the other installation's folder outlive a call, so that diary is
// laid out afresh each time.
[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// A pass told of a changed password is not quiet even if it moved nothing, because its side still
// has to take up the new key.
bool quiet(const SyncOutcome& outcome) {
    return outcome.sent == 0 && outcome.received == 0 && outcome.deleted == 0 && !outcome.tookNewId &&
           !outcome.passwordChangedElsewhere;
}

// One installation as the passes see it: its diary, its key, where it is and what it is called.
struct Side {
    QString diary;
    DiaryKeyPtr key;
    QByteArray place;
    QString name;
    // Overwritten by each pass, so the checks at the end see only the side's final one.
    SyncOutcome last;
};
} // namespace

SyncAfterCrash::SyncAfterCrash(QByteArray otherDiary, DiaryKeyPtr otherKey, SyncGoal goal)
    : otherDiary_(std::move(otherDiary))
    , otherKey_(std::move(otherKey))
    , goal_(std::move(goal)) {}

void SyncAfterCrash::operator()(const QString& root) {
    const QString program = CrashLayout::programIn(root);
    const QString sync = CrashLayout::syncIn(root);
    // The key of the diary in place stays null until the login below has found it.
    Side sides[2] = {{ProgramFolder(program).diaryFile(), nullptr, CrashSync::kHere, CrashSync::kHereName, {}},
                     {layOtherDiary(), otherKey_, CrashSync::kElsewhere, CrashSync::kElsewhereName, {}}};
    // As the login does: a password opens the diary in place now.
    const auto [key, password] = login(sides[0].diary);
    // This must come before removeReplacedDiary, which takes away the file that is checked here.
    requireReplacedKept(program, password);
    sides[0].key = key;
    DiaryFiles::removeReplacedDiary(program);
    // Joining the folder's diary can change the key, so the passes must use the one returned.
    sides[0].key = turnSyncOn(root, sides[0].key);

    // Settled once each side made a pass that wrote, learned and took up nothing, one after the other: each has
    // seen everything in the folder, and neither changed since.
    auto files = FolderState::readFrom(sync).files();
    // Even passes are the recorded side's, odd ones the other's, so two quiet passes in a row
    // cover both. If passes 0 and 1 move entries and 2 and 3 are quiet, the count goes 0, 0, 1, 2
    // and the loop ends after four. A twelfth pass that completes the pair still succeeds, as the
    // loop condition is tested before the limit.
    for (int pass = 0, quietInARow = 0; quietInARow < 2; ++pass) {
        if (pass == kPasses)
            fail(QStringLiteral("the passes still write after %1 of them").arg(kPasses));
        Side& side = sides[pass % 2];
        side.last = CrashSync::pass(side.diary, sync, side.place, side.name, side.key);
        if (side.last.passwordChangedElsewhere) {
            // The old key is handed over and replaced by the folder's; the side's next pass
            // already runs with it.
            side.key = SyncPasswordChange::adopt(side.diary, sync, *side.key, goal_.folderPassword);
            if (!side.key)
                fail(QStringLiteral("%1 is told the password changed, and the folder's password opens no key")
                         .arg(side.name));
        }
        // Comparing the files also catches a write that the outcome's counters do not tell of.
        auto after = FolderState::readFrom(sync).files();
        quietInARow = quiet(side.last) && after == files ? quietInARow + 1 : 0;
        files = std::move(after);
    }
    for (const Side& side : sides) {
        if (!side.last.setAside.isEmpty())
            fail(QStringLiteral("%1 sets files aside: %2").arg(side.name, side.last.setAside.join(QLatin1Char(' '))));
        if (const QStringList shown = SyncTestBed::entriesOf(side.diary, *side.key); shown != goal_.entries)
            fail(QStringLiteral("%1 ends with %2 entries, %3 expected")
                     .arg(side.name)
                     .arg(shown.size())
                     .arg(goal_.entries.size()));
    }
    // The login accepts any of the goal's passwords, but after settling the recorded diary must
    // open with the folder's.
    if (!Vault::openPasswordRecord(DiaryDatabase(sides[0].diary).firstPasswordRecord(), goal_.folderPassword))
        fail(QStringLiteral("the folder's password does not open the diary once the passes settle"));
}

std::pair<DiaryKeyPtr, QString> SyncAfterCrash::login(const QString& diaryPath) const {
    const QByteArray record = DiaryDatabase(diaryPath).firstPasswordRecord();
    for (const QString& password : goal_.passwords) {
        // The null placeholder is filled only when the pair is new. A pair tried before keeps its
        // result, null for a password that did not open the record, and the loop moves on to the
        // next.
        const auto found = keys_.try_emplace({record, password}, nullptr);
        if (found.second)
            found.first->second = Vault::openPasswordRecord(record, password);
        if (found.first->second)
            return {found.first->second, password};
    }
    fail(QStringLiteral("no password opens the diary"));
}

void SyncAfterCrash::requireReplacedKept(const QString& program, const QString& password) const {
    // If the diary still opens with the replaced one's password, the restore has not taken its
    // place yet and there is no kept copy to demand.
    if (!goal_.replaced || password == goal_.replaced->password)
        return;
    const QString kept = ProgramFolder(program).replacedDiaryFile();
    try {
        DiaryDatabase::verifyDiaryFile(kept);
        const DiaryKeyPtr key =
            Vault::openPasswordRecord(DiaryDatabase(kept).firstPasswordRecord(), goal_.replaced->password);
        if (!key)
            fail(QStringLiteral("the replaced diary's password does not open the diary kept beside it"));
        if (SyncTestBed::entriesOf(kept, *key) != goal_.replaced->entries)
            fail(QStringLiteral("the diary kept beside the restored one lacks entries"));
    } catch (const Failure& failure) {
        fail(QStringLiteral("the replaced diary is not kept whole: %1").arg(failure.description()));
    }
}

DiaryKeyPtr SyncAfterCrash::turnSyncOn(const QString& root, DiaryKeyPtr key) const {
    const DiaryDatabase database = DiaryDatabase::inFolder(CrashLayout::programIn(root));
    SyncSettings settings = SyncSettings::read(database, *key);
    const QString sync = CrashLayout::syncIn(root);
    // The settings may hold a path from where the operation was recorded, so only its last part is
    // used: "/a/run/old" becomes "old" under this root.
    if (settings.isOn()) {
        // The folder the settings name, as laid out beside this state.
        const QString folder = QDir(root).filePath(QFileInfo(settings.folder).fileName());
        if (folder == sync)
            return key;
        passLeavingUnchanged(database.path(), folder, key);
    }
    // The user chooses the sync folder (again, when a crash cut the choice short).
    if (const std::optional<SyncFolderDiary> other = SyncJoin::otherDiaryIn(sync, database.path(), *key)) {
        // A join ends here with the key it returned; the settings read above belong to the earlier
        // key and are written only when the folder holds no other diary.
        key = SyncJoin::join(*other, database.path(), *key, goal_.folderPassword, CrashSync::kHere);
        if (!key)
            fail(QStringLiteral("the folder's password does not open the diary the folder holds"));
        return key;
    }
    settings.folder = sync;
    settings.write(database, *key);
    return key;
}

void SyncAfterCrash::passLeavingUnchanged(const QString& diaryPath, const QString& folder,
                                          const DiaryKeyPtr& key) const {
    // The snapshot has to be taken before the pass, since it is what new or changed files are
    // recognised by.
    const auto before = FolderState::readFrom(folder).files();
    CrashSync::pass(diaryPath, folder, CrashSync::kHere, CrashSync::kHereName, key);
    QStringList written;
    for (const auto& [name, content] : FolderState::readFrom(folder).files())
        if (!before.count(name) || before.at(name) != content)
            written << name;
    if (!written.isEmpty())
        fail(QStringLiteral("the login's pass writes %1 into %2, the folder the diary synced through before")
                 .arg(written.join(QLatin1Char(' ')), QFileInfo(folder).fileName()));
}

// Earlier passes have changed this file, so every state starts again from the same bytes.
QString SyncAfterCrash::layOtherDiary() const {
    const QString path = QDir(otherFolder_.path()).filePath(ProgramFolder::kDiaryFileName);
    // SQLite would take a journal left by an earlier run for a hot one and roll it back into the
    // fresh file.
    QFile::remove(path + QStringLiteral("-journal"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(otherDiary_) != otherDiary_.size())
        fail(QStringLiteral("cannot lay the other installation's diary out"));
    return path;
}

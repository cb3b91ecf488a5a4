// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncJoin.h"

#include "DiaryDatabase.h"
#include "DiarySchema.h"
#include "SqliteConnection.h"
#include "SyncFolderFiles.h"
#include "SyncFormat.h"
#include "SyncLedger.h"
#include "SyncState.h"

namespace {
// The id this diary has, or would take when sync is turned on.
QByteArray diaryIdOf(const QString& diaryPath, const DiaryKey& key) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    const std::optional<SyncState> state = SyncStateTable::load(connection);
    return state ? state->diary : Vault::keyId(key);
}
} // namespace

namespace SyncJoin {
std::optional<SyncFolderDiary> otherDiaryIn(const QString& folder, const QString& diaryPath, const DiaryKey& key) {
    const QByteArray ours = diaryIdOf(diaryPath, key);
    std::optional<SyncFolderDiary> newest;
    // A file damaged or still being carried has no head to read, and tells nothing.
    for (const SyncFoundHead& found : SyncFolderFiles::heads(folder)) {
        const SyncFileHead& head = found.head;
        if (head.diary == ours)
            return std::nullopt; // the folder holds this diary
        if (head.type != SyncFileHead::Type::Keys || head.installation != found.installation)
            continue;
        if (!newest || std::pair(qint64(head.generation), head.keyId) > std::pair(newest->generation, newest->keyId))
            newest = SyncFolderDiary{head.diary, head.keyId, qint64(head.generation), head.passwordRecord};
    }
    return newest;
}

DiaryKeyPtr join(const SyncFolderDiary& folderDiary, const QString& diaryPath, const DiaryKey& key,
                 const QString& password, const QByteArray& place) {
    DiaryKeyPtr folderKey = SyncFormat::openAnnouncedKey(folderDiary.passwordRecord, folderDiary.keyId, password);
    if (!folderKey)
        return nullptr;
    DiaryDatabase(diaryPath).replaceDiaryKey(key, *folderKey, folderDiary.passwordRecord);
    const SqliteConnection connection(diaryPath);
    SqliteTransaction transaction(connection);
    DiarySchema::bringUpToDate(connection);
    SyncState state;
    if (std::optional<SyncState> loaded = SyncStateTable::load(connection)) {
        SyncLedger::leaveInstallation(connection, loaded->installation, 0, true);
        state.lastNumber = loaded->lastNumber;
    }
    state.diary = folderDiary.diary;
    state.installation = SyncFormat::randomId();
    state.place = place;
    state.keyId = folderDiary.keyId;
    state.generation = folderDiary.generation;
    SyncStateTable::save(connection, state);
    transaction.commit();
    return folderKey;
}
} // namespace SyncJoin

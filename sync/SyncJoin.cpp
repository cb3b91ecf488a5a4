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
    const std::vector<SyncFoundHead> heads = SyncFolderFiles::heads(folder);
    std::optional<QByteArray> other;
    // A file damaged or still being carried has no head to read, and tells nothing.
    for (const SyncFoundHead& found : heads) {
        const SyncFileHead& head = found.head;
        if (head.diary == ours)
            return std::nullopt; // the folder holds this diary
        if (head.type == SyncFileHead::Type::Keys && head.installation == found.installation && !other)
            other = head.diary;
    }
    if (!other)
        return std::nullopt;
    return SyncFolderDiary{*other, SyncAnnouncements::of(heads, *other)};
}

DiaryKeyPtr join(const SyncFolderDiary& folderDiary, const QString& diaryPath, const DiaryKey& key,
                 const QString& password, const QByteArray& place) {
    const SyncFormat::KeyLookup none = [](const QByteArray&) -> const DiaryKey* { return nullptr; };
    const std::optional<SyncAdoptedKey> opened = SyncAnnouncements::open(
        SyncAnnouncements::unproven(folderDiary.announcements), folderDiary.announcements, none, password);
    if (!opened)
        return nullptr;
    DiaryDatabase(diaryPath).replaceDiaryKey(key, *opened->key, opened->passwordRecord);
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
    state.keyId = opened->keyId;
    state.generation = qint64(opened->generation);
    SyncStateTable::save(connection, state);
    transaction.commit();
    return opened->key;
}
} // namespace SyncJoin

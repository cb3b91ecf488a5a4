// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPasswordChange.h"

#include "DiaryDatabase.h"
#include "SqliteConnection.h"
#include "SyncFolderFiles.h"
#include "SyncFormat.h"
#include "SyncState.h"

#include <algorithm>

namespace {
constexpr int kFurtherRecords = 4;

std::optional<SyncState> stateOf(const QString& diaryPath) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    return SyncStateTable::load(connection);
}

// The password records, each once, that the key announcements in `syncFolder` give for the key `state` is told of.
std::vector<QByteArray> announcedRecords(const QString& syncFolder, const SyncState& state) {
    std::vector<QByteArray> records;
    for (const SyncFoundHead& found : SyncFolderFiles::heads(syncFolder)) {
        const SyncFileHead& head = found.head;
        if (head.type == SyncFileHead::Type::Keys && head.diary == state.diary && head.keyId == state.foreignKeyId &&
            std::find(records.begin(), records.end(), head.passwordRecord) == records.end())
            records.push_back(head.passwordRecord);
    }
    return records;
}

// The announced key that a password opens, and the record it opened from.
struct OpenedKey {
    DiaryKeyPtr key;
    QByteArray record;
};

std::optional<OpenedKey> openAnnounced(const QString& syncFolder, const SyncState& state, const QString& password) {
    if (DiaryKeyPtr key = SyncFormat::openAnnouncedKey(state.foreignRecord, state.foreignKeyId, password))
        return OpenedKey{std::move(key), state.foreignRecord};
    // Each further record costs a key derivation. The copies of one announcement share one record, so a few are
    // enough, and a folder filled with made-up announcements cannot keep the diary waiting.
    int tries = kFurtherRecords;
    for (const QByteArray& record : announcedRecords(syncFolder, state)) {
        if (record == state.foreignRecord)
            continue;
        if (DiaryKeyPtr key = SyncFormat::openAnnouncedKey(record, state.foreignKeyId, password))
            return OpenedKey{std::move(key), record};
        if (--tries == 0)
            break;
    }
    return std::nullopt;
}
} // namespace

namespace SyncPasswordChange {
bool isPending(const QString& diaryPath) {
    const std::optional<SyncState> state = stateOf(diaryPath);
    return state && !state->foreignRecord.isEmpty();
}

DiaryKeyPtr adopt(const QString& diaryPath, const QString& syncFolder, const DiaryKey& currentKey,
                  const QString& password) {
    const std::optional<SyncState> state = stateOf(diaryPath);
    if (!state || state->foreignRecord.isEmpty())
        return nullptr;
    const std::optional<OpenedKey> opened = openAnnounced(syncFolder, *state, password);
    if (!opened)
        return nullptr;
    DiaryDatabase(diaryPath).replaceDiaryKey(currentKey, *opened->key, opened->record);
    return opened->key;
}
} // namespace SyncPasswordChange

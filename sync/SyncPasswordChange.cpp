// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPasswordChange.h"

#include "DiaryDatabase.h"
#include "SqliteConnection.h"
#include "SyncState.h"

namespace {
std::optional<SyncState> stateOf(const QString& diaryPath) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    return SyncStateTable::load(connection);
}
} // namespace

namespace SyncPasswordChange {
bool isPending(const QString& diaryPath) {
    const std::optional<SyncState> state = stateOf(diaryPath);
    return state && !state->foreignRecord.isEmpty();
}

DiaryKeyPtr adopt(const QString& diaryPath, const DiaryKey& currentKey, const QString& password) {
    const std::optional<SyncState> state = stateOf(diaryPath);
    if (!state || state->foreignRecord.isEmpty())
        return nullptr;
    DiaryKeyPtr key = Vault::openPasswordRecord(state->foreignRecord, password);
    // The announcement's head is not sealed: a key other than the one it names is not taken.
    if (!key || Vault::keyId(*key) != state->foreignKeyId)
        return nullptr;
    DiaryDatabase(diaryPath).replaceDiaryKey(currentKey, *key, state->foreignRecord);
    return key;
}
} // namespace SyncPasswordChange

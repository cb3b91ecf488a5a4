// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncRestore.h"

#include "DiarySchema.h"
#include "OlderKeys.h"
#include "SqliteConnection.h"
#include "SyncState.h"

namespace SyncRestore {
HeldKeys keysOf(const QString& diaryPath, const DiaryKeyPtr& key) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    const std::optional<SyncState> state = SyncStateTable::load(connection);
    if (!key || !state)
        return {};
    HeldKeys held{state->diary, OlderKeys::read(connection, *key)};
    held.keys.push_back(key);
    return held;
}

bool handOver(const QString& diaryPath, const DiaryKey& restoredKey, const HeldKeys& held) {
    if (held.keys.empty())
        return false;
    const SqliteConnection connection(diaryPath);
    const QByteArray restoredId = Vault::keyId(restoredKey);
    const std::optional<SyncState> state = SyncStateTable::load(connection);
    if ((state ? state->diary : restoredId) != held.diary)
        return false;
    SqliteTransaction transaction(connection);
    DiarySchema::bringUpToDate(connection);
    for (const DiaryKeyPtr& key : held.keys)
        if (Vault::keyId(*key) != restoredId)
            OlderKeys::add(connection, restoredKey, *key);
    transaction.commit();
    return true;
}
} // namespace SyncRestore

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncRestore.h"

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

void handOver(const QString& diaryPath, const DiaryKey& restoredKey, const HeldKeys& held) {
    const SqliteConnection connection(diaryPath);
    const std::optional<SyncState> state = SyncStateTable::load(connection);
    if (held.keys.empty() || !state || state->diary != held.diary)
        return;
    const QByteArray restoredId = Vault::keyId(restoredKey);
    SqliteTransaction transaction(connection);
    for (const DiaryKeyPtr& key : held.keys)
        if (Vault::keyId(*key) != restoredId)
            OlderKeys::add(connection, restoredKey, *key);
    transaction.commit();
}
} // namespace SyncRestore

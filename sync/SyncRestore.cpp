// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncRestore.h"

#include "OlderKeys.h"
#include "SqliteConnection.h"

namespace SyncRestore {
std::vector<DiaryKeyPtr> keysOf(const QString& diaryPath, const DiaryKeyPtr& key) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    if (!key || !OlderKeys::areKept(connection))
        return {};
    std::vector<DiaryKeyPtr> keys = OlderKeys::read(connection, *key);
    keys.push_back(key);
    return keys;
}

void handOver(const QString& diaryPath, const DiaryKey& restoredKey, const std::vector<DiaryKeyPtr>& keys) {
    const SqliteConnection connection(diaryPath);
    if (keys.empty() || !OlderKeys::areKept(connection))
        return;
    const QByteArray restoredId = Vault::keyId(restoredKey);
    SqliteTransaction transaction(connection);
    for (const DiaryKeyPtr& key : keys)
        if (Vault::keyId(*key) != restoredId)
            OlderKeys::add(connection, restoredKey, *key);
    transaction.commit();
}
} // namespace SyncRestore

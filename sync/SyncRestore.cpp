// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncRestore.h"

#include "DiarySchema.h"
#include "OlderKeys.h"
#include "SqliteConnection.h"
#include "SyncFormat.h"
#include "SyncState.h"

namespace {
bool holds(const QByteArray& ids, QByteArrayView id) {
    for (qsizetype at = 0; at + SyncFormat::kIdSize <= ids.size(); at += SyncFormat::kIdSize)
        if (QByteArrayView(ids).sliced(at, SyncFormat::kIdSize) == id)
            return true;
    return false;
}

// The replaced diary's ids go with it: the restored one takes them for its own earlier ones.
void retire(const SqliteConnection& connection, SyncState state, const QByteArray& installations) {
    for (qsizetype at = 0; at + SyncFormat::kIdSize <= installations.size(); at += SyncFormat::kIdSize) {
        const QByteArrayView id = QByteArrayView(installations).sliced(at, SyncFormat::kIdSize);
        if (id != state.installation && !holds(state.retired, id))
            state.retired += id;
    }
    SyncStateTable::save(connection, state);
}
} // namespace

namespace SyncRestore {
HeldKeys keysOf(const QString& diaryPath, const DiaryKeyPtr& key) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    const std::optional<SyncState> state = SyncStateTable::load(connection);
    if (!key || !state)
        return {};
    HeldKeys held{state->diary, OlderKeys::read(connection, *key), state->installation + state->retired};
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
    if (state)
        retire(connection, *state, held.installations);
    transaction.commit();
    return true;
}
} // namespace SyncRestore

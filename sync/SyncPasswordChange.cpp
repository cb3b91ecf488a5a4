// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPasswordChange.h"

#include "DiaryDatabase.h"
#include "OlderKeys.h"
#include "SqliteConnection.h"
#include "SyncAnnouncements.h"
#include "SyncFolderFiles.h"
#include "SyncState.h"

namespace {
std::optional<SyncState> stateOf(const QString& diaryPath) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    return SyncStateTable::load(connection);
}

std::vector<DiaryKeyPtr> olderKeysOf(const QString& diaryPath, const DiaryKey& currentKey) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    return OlderKeys::read(connection, currentKey);
}

// The announcements of keys newer than this diary's that members made, as far as the keys it holds can tell. A newer
// key it holds counts too: a restored diary holds the keys the replaced one had, and takes up their passwords.
std::vector<SyncAnnouncement> newerOfMembers(const std::vector<SyncFoundHead>& announcements, const SyncState& state,
                                             const SyncFormat::KeyLookup& held) {
    std::vector<SyncAnnouncement> newer;
    for (SyncAnnouncement& announcement : SyncAnnouncements::ofMembers(announcements, held))
        if (std::pair(qint64(announcement.generation), announcement.found.head.keyId) >
            std::pair(state.generation, state.keyId))
            newer.push_back(std::move(announcement));
    return newer;
}

// Records the key taken up as the one announced, so that the next pass takes its generation and announces it as
// taken up, not as a change of its own.
void noteAdopted(const QString& diaryPath, const SyncAdoptedKey& adopted) {
    const SqliteConnection connection(diaryPath);
    SqliteTransaction transaction(connection);
    std::optional<SyncState> state = SyncStateTable::load(connection);
    if (!state)
        return;
    state->foreignRecord = adopted.passwordRecord;
    state->foreignKeyId = adopted.keyId;
    state->foreignGeneration = qint64(adopted.generation);
    SyncStateTable::save(connection, *state);
    transaction.commit();
}

// The key the last pass noted, from the record it noted: a pass notes only an announcement a member proved, or one
// that opened with a key this diary holds, and the folder may no longer show it whole (a copy damaged on the way
// since, or a restored diary's earlier files gone).
std::optional<SyncAdoptedKey> openNoted(const SyncState& state, const QString& password) {
    DiaryKeyPtr key = SyncFormat::openAnnouncedKey(state.foreignRecord, state.foreignKeyId, password);
    if (!key)
        return std::nullopt;
    return SyncAdoptedKey{std::move(key), state.foreignKeyId, state.foreignRecord, quint64(state.foreignGeneration)};
}

std::optional<SyncAdoptedKey> open(const QString& diaryPath, const QString& syncFolder, const SyncState& state,
                                   const DiaryKey& currentKey, const QString& password) {
    const std::vector<DiaryKeyPtr> older = olderKeysOf(diaryPath, currentKey);
    const QByteArray currentId = Vault::keyId(currentKey);
    const SyncFormat::KeyLookup held = [&](const QByteArray& keyId) -> const DiaryKey* {
        if (keyId == currentId)
            return &currentKey;
        for (const DiaryKeyPtr& key : older)
            if (Vault::keyId(*key) == keyId)
                return key.get();
        return nullptr;
    };
    if (std::optional<SyncAdoptedKey> adopted = openNoted(state, password))
        return adopted;
    const std::vector<SyncFoundHead> announcements =
        SyncAnnouncements::of(SyncFolderFiles::heads(syncFolder), state.diary);
    return SyncAnnouncements::open(newerOfMembers(announcements, state, held), announcements, held, password);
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
    const std::optional<SyncAdoptedKey> adopted = open(diaryPath, syncFolder, *state, currentKey, password);
    if (!adopted)
        return nullptr;
    DiaryDatabase(diaryPath).replaceDiaryKey(currentKey, *adopted->key, adopted->passwordRecord);
    noteAdopted(diaryPath, *adopted);
    return adopted->key;
}
} // namespace SyncPasswordChange

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPasswordChange.h"

#include "DiaryDatabase.h"
#include "SqliteConnection.h"
#include "SyncState.h"

namespace {
QByteArray announcedRecord(const QString& diaryPath) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    const std::optional<SyncState> state = SyncStateTable::load(connection);
    return state ? state->foreignRecord : QByteArray();
}
} // namespace

namespace SyncPasswordChange {
bool isPending(const QString& diaryPath) {
    return !announcedRecord(diaryPath).isEmpty();
}

DiaryKeyPtr adopt(const QString& diaryPath, const DiaryKey& currentKey, const QString& password) {
    const QByteArray record = announcedRecord(diaryPath);
    if (record.isEmpty())
        return nullptr;
    DiaryKeyPtr key = Vault::openPasswordRecord(record, password);
    if (key)
        DiaryDatabase(diaryPath).replaceDiaryKey(currentKey, *key, record);
    return key;
}
} // namespace SyncPasswordChange

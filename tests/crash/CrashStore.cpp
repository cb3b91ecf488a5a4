// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashStore.h"

QByteArray CrashStore::passwordRecord(const QString& password, const DiaryKey& key) {
    return Vault::createPasswordRecord(password, key, {PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory});
}

qint64 CrashStore::saveEntry(const DiaryDatabase& database, const DiaryKey& key, const QString& date,
                             const QString& time, const QString& text) {
    return database.addEntry(date, time, Vault::Kodla(key, text));
}

QByteArray CrashStore::sealEntry(const DiaryKey& key, qint64, const QString&, const QString&, const QString& text) {
    return Vault::Kodla(key, text);
}

QString CrashStore::openEntry(const DiaryKey& key, const Entry& entry) {
    return Vault::coz(key, entry.sealedText);
}

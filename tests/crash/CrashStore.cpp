// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashStore.h"

#include "DiaryDraft.h"
#include "Failure.h"

#include <cstring>
#include <stdexcept>

QString CrashStore::hexOf(const DiaryKey& key) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), DiaryKey::kSize).toHex());
}

DiaryKeyPtr CrashStore::keyFromHex(const QString& hex) {
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.size() != DiaryKey::kSize)
        throw std::invalid_argument("bad key");
    auto key = std::make_shared<DiaryKey>();
    std::memcpy(key->data(), bytes.constData(), DiaryKey::kSize);
    return key;
}

QByteArray CrashStore::passwordRecord(const QString& password, const DiaryKey& key) {
    return Vault::createPasswordRecord(password, key, {PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory});
}

qint64 CrashStore::saveEntry(const DiaryDatabase& database, const DiaryKey& key, const QString& date,
                             const QString& time, const QString& text) {
    return database.addEntry(date, time, key, text);
}

QByteArray CrashStore::sealEntry(const DiaryKey& key, qint64 number, const QString& date, const QString& time,
                                 const QString& text) {
    return Vault::Kodla(key, text, {number, date, time});
}

QString CrashStore::openEntry(const DiaryKey& key, const Entry& entry) {
    return Vault::coz(key, entry.sealedText, entry.place());
}

QString CrashStore::openDraft(const DiaryKey& key, const QByteArray& sealed) {
    return DiaryDraft::open(key, sealed);
}

DiaryKeyPtr CrashStore::changeKey(const DiaryDatabase& database, const DiaryKey& oldKey, const QString& newPassword) {
    DiaryKeyPtr newKey = DiaryKey::random();
    database.replaceDiaryKey(oldKey, *newKey, passwordRecord(newPassword, *newKey));
    return newKey;
}

void CrashStore::changePassword(const DiaryDatabase& database, const QString& oldPassword, const QString& newPassword) {
    const DiaryKeyPtr oldKey = Vault::openPasswordRecord(database.firstPasswordRecord(), oldPassword);
    if (!oldKey)
        throw Failure(Vault::kDamagedRecord, QStringLiteral("the old password does not open the diary"));
    database.changePassword(*oldKey, newPassword);
}

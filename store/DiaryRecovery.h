// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery key's side of the vault, in the table KURTARMA: the key derives an X25519 key pair of which only the
// public half is kept, sealed under the diary key (ACIK) so that no one who can write the file can swap in a key of
// their own, and the diary key sealed to that public key (ANAHTAR). Every new diary key is sealed to it again inside
// the transaction that brings it in (DiaryDatabase::replaceDiaryKey), so the recovery key opens today's diary key
// without ever being typed at a password change. Nothing secret is kept for it.
#pragma once

#include "RecoveryKey.h"
#include "Vault.h"

#include <QByteArray>
#include <QString>
#include <optional>

class SqliteConnection;

// The public key of a diary's recovery key and its generation, raised each time a new recovery key is made, so that
// the computers of a synced diary settle on the newest.
struct RecoveryPublicKey {
    static constexpr int kSize = 32;

    QByteArray key;
    qint64 generation = 0;
};

class DiaryRecovery final {
public:
    explicit DiaryRecovery(QString diaryPath);

    // Whether the diary holds a recovery key whose public key opens with `key`.
    bool hasKey(const DiaryKey& key) const;
    // Whether a recovery key was made for the diary, as the login asks before the user types one: without the diary
    // key it cannot tell whether the kept one is sound (openDiaryKey does).
    bool hasRecord() const;
    // A new recovery key for the diary that `key` opens, of the next generation; the one it replaces opens nothing
    // from then on. The caller shows it to the user once: it is kept nowhere.
    RecoverySecret makeKey(const DiaryKey& key) const;
    // The diary key that `secret` opens. A diary without a recovery key throws a Failure numbered kNoRecoveryKey;
    // a secret that is not the diary's recovery key, or a kept key pair that does not belong together (a public key
    // or a sealed key swapped in from elsewhere), one numbered kWrongRecoveryKey.
    DiaryKeyPtr openDiaryKey(const RecoverySecret& secret) const;
    // Opens the diary key with `secret` and sets `newPassword` as a password change does (a new diary key, every
    // sealed text sealed again, the recovery key sealed to the new key), in one transaction: a wrong secret, a
    // failure or a crash leaves the diary as it was. Returns the new key, for the rest of the session.
    DiaryKeyPtr resetPassword(const RecoverySecret& secret, const QString& newPassword) const;

    // The forms that work inside a transaction the caller holds on `connection` (sync, the password change).

    // The recovery public key whose seal opens with `key`, nothing when the diary has none that does.
    static std::optional<RecoveryPublicKey> readPublicKey(const SqliteConnection& connection, const DiaryKey& key);
    // Takes up the recovery public key another computer of a synced diary made, sealed under `key`, when it comes
    // after the one kept: of a higher generation, or of the same with the greater key bytes, so that two keys made at
    // once on two computers end as the same one everywhere. Returns whether it was taken up. A public key of the
    // wrong size throws a Failure numbered kWrongRecoveryKey.
    static bool adoptPublicKey(const SqliteConnection& connection, const DiaryKey& key,
                               const RecoveryPublicKey& publicKey);
    // Seals the recovery public key, opened with `oldKey`, under `newKey`, and `newKey` to it. A kept public key that
    // does not open with `oldKey` is no longer trusted and goes: nothing is sealed to a key no one can vouch for.
    static void sealNewDiaryKey(const SqliteConnection& connection, const DiaryKey& oldKey, const DiaryKey& newKey);

private:
    QString path_;
};

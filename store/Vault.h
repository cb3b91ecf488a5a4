// SPDX-License-Identifier: GPL-3.0-or-later
// The vault: the password record that seals the diary key, and sealing of entry texts with that key.
#pragma once

#include "FailureNumbers.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

class KeyRevocation;

// The random 256-bit diary key, kept in locked memory that is wiped when the key goes away, or earlier by the
// revocation it belongs to.
class DiaryKey final {
public:
    static constexpr int kSize = 32;

    // Made on a thread inside a KeyRevocation::Scope, the key belongs to that revocation.
    DiaryKey();
    ~DiaryKey();
    DiaryKey(const DiaryKey&) = delete;
    DiaryKey& operator=(const DiaryKey&) = delete;

    static std::shared_ptr<const DiaryKey> random();
    // A copy of `key` that `revocation` wipes, for work on another thread that must not hold the key longer than
    // the one who hands it over.
    static std::shared_ptr<const DiaryKey> revocableCopy(const DiaryKey& key,
                                                         const std::shared_ptr<KeyRevocation>& revocation);

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }

    // The key's bytes for one short use (a seal, an opening), which a revocation waits for. A revoked key throws a
    // Failure (Vault::kKeyRevoked): nothing is sealed or opened with its wiped bytes.
    class Use final {
    public:
        explicit Use(const DiaryKey& key);
        const unsigned char* bytes() const { return key_.bytes_; }

    private:
        std::shared_lock<std::shared_mutex> lock_;
        const DiaryKey& key_;
    };

private:
    unsigned char* bytes_;
    std::shared_ptr<KeyRevocation> revocation_;
};

// Wipes a group of keys at once while a thread that holds them may still run: work stuck in a slow disk keeps its
// copies of the keys alive, but not their bytes. Every later use of one of them fails.
class KeyRevocation final {
public:
    void revoke();
    bool isRevoked() const;

    // Keys made on this thread while the scope lives belong to `revocation` too (older keys a sync pass opens).
    class Scope final {
    public:
        explicit Scope(const std::shared_ptr<KeyRevocation>& revocation);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<KeyRevocation> previous_;
    };

private:
    friend class DiaryKey;
    // Held shared by every use of a key of the group and exclusively by the revocation, which sets `revoked_`
    // before it waits for the uses under way: a use that begins later fails without holding it off.
    std::shared_mutex uses_;
    std::atomic<bool> revoked_ = false;
    // Guards the list of keys, which keys join and leave while others may be in use.
    std::mutex keysGuard_;
    std::vector<DiaryKey*> keys_;
};

using DiaryKeyPtr = std::shared_ptr<const DiaryKey>;

// What a sealed text is. It is authenticated with the text, so that no text opens as one of another kind (a draft
// as an entry). Each kind keeps its number for good; a new kind takes the next one.
enum class SealedKind : quint8 {
    Entry = 1,
    Draft = 2,
    PersonalWords = 3,
    Setting = 4,
    // A key the diary had before a password change, kept so that sync files sealed under it still open.
    OlderKey = 5,
    // The records of a sync folder file (sealed with sealBytes, under associated data of their own).
    SyncRecord = 6,
    // The name another installation of a synced diary goes by, as it told it.
    InstallationName = 7,
    // The personal words this installation has told or heard of in a sync folder.
    SyncedWords = 8,
    // A key announcement's proof, sealed under a key derived from a key the diary had before.
    SyncProof = 9,
    // An earlier version of an edited entry, kept in its history.
    History = 10,
    // The public key of the diary's recovery key (DiaryRecovery), so that no one swaps in a key of their own.
    RecoveryPublicKey = 11,
    // An edit from a sync folder that waits for its entry to arrive.
    SyncWaitingEdit = 12,
};

// What a sealed text belongs to: its kind, for an entry its row's number (1 or more), date and time, for a setting its
// name (in `date`). All of it is authenticated with the text, so a text swapped into another row, moved to another
// date or time, copied under another setting's name, or presented as another kind fails to open.
struct EntryPlace {
    qint64 number = 0;
    QString date;
    QString time;
    SealedKind kind = SealedKind::Entry;
};

// Argon2id cost of a password record; records below the minimum are refused.
struct PasswordCost {
    quint64 passes = 3;
    quint64 memoryBytes = quint64(128) << 20;

    static constexpr quint64 kMinimumPasses = 3;
    static constexpr quint64 kMinimumMemory = quint64(64) << 20;

    // The greater of two costs in each dimension, so that a raised cost is never lowered again.
    static PasswordCost atLeast(PasswordCost a, PasswordCost b);
};

namespace Vault {
// Numbers of the vault's failures, as messages show them.
using FailureNumber::kDamagedRecord;
using FailureNumber::kDamagedText;
using FailureNumber::kKeyRevoked;
using FailureNumber::kNoEntryNumber;
using FailureNumber::kNoRecoveryKey;
using FailureNumber::kOutOfMemory;
using FailureNumber::kWrongRecoveryKey;

// Passwords are taken in Unicode NFC wherever they are typed, so that a letter typed precomposed or decomposed
// by another input method opens the same diary.

// A new record that seals `key` under `password`.
QByteArray createPasswordRecord(const QString& password, const DiaryKey& key, PasswordCost cost = {});
// The Argon2id cost a record asks for; a record that is not a well-formed password record throws a Failure.
PasswordCost passwordRecordCost(const QByteArray& record);
// Whether `record` is a well-formed password record, which passwordRecordCost and openPasswordRecord take. It may
// still open with no password.
bool isPasswordRecord(const QByteArray& record);
// The diary key when `password` opens the record, nothing when it is the wrong password.
// A record that is not a well-formed password record throws a Failure.
DiaryKeyPtr openPasswordRecord(const QByteArray& record, const QString& password);

// Seals the text of the entry at `place`; any Unicode text, the empty one too, comes back exactly from coz. An entry
// numbered below 1 throws a Failure (kNoEntryNumber): no row of the diary has such a number.
QByteArray Kodla(const DiaryKey& key, const QString& text, const EntryPlace& place);
// Kodla for a text that is UTF-8 already (an imported file's bytes), without a turn through QString. `utf8` must be
// valid UTF-8, so that coz gives back the text it spells.
QByteArray KodlaUtf8(const DiaryKey& key, const QByteArray& utf8, const EntryPlace& place);
// Opens a sealed text at `place`; a damaged or foreign one, or one sealed for another place or kind, throws a
// Failure, it never yields garbage. Texts sealed in the older form, before kinds were sealed with them, still open
// at the place they were sealed for: an entry at its row, the draft and the personal words each at their own.
QString coz(const DiaryKey& key, const QByteArray& sealed, const EntryPlace& place);
// coz without the turn into a QString: the UTF-8 bytes of the text go into `plain`, which the caller may reuse from
// entry to entry and wipes when done. For work that opens every entry and needs few of them as text (a search).
void cozUtf8(const DiaryKey& key, const QByteArray& sealed, const EntryPlace& place, QByteArray& plain);
// A short public name for `key`, from which nothing about the key can be learnt: sync files say by it which key
// sealed them. 16 bytes.
QByteArray keyId(const DiaryKey& key);
// Seals `plain` with `key` under `associated` (XChaCha20-Poly1305, a fresh random nonce before the ciphertext), for
// formats that build their own associated data. `associated` must name its kind (SealedKind) so that no sealed text
// of this program opens under it.
QByteArray sealBytes(const DiaryKey& key, const QByteArray& plain, const QByteArray& associated);
// Opens what sealBytes sealed into `plain`; false, with `plain` wiped, when it is damaged, foreign or sealed under
// other associated data.
bool openBytes(const DiaryKey& key, const QByteArray& sealed, const QByteArray& associated, QByteArray& plain);
// True when `sealed` is in the older form, which coz still opens and which is best sealed again with Kodla.
bool isOlderForm(const QByteArray& sealed);
// Overwrites `size` bytes at `data` with zeros in a way the compiler does not drop.
void wipe(void* data, std::size_t size);
} // namespace Vault

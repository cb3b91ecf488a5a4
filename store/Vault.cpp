// SPDX-License-Identifier: GPL-3.0-or-later
#include "Vault.h"

#include "Failure.h"

#include <sodium.h>

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <new>

// Password record layout (all integers little-endian):
//   magic "TVK1" | opslimit u64 | memlimit u64 | salt 16 | nonce 24 | sealed diary key 32 + 16
// The header up to the nonce is authenticated with the sealed key, so cost and salt cannot be swapped.
//
// Sealed text layout: version 0x03 | nonce 24 | XChaCha20-Poly1305 ciphertext of the UTF-8 text.
// Associated data: the version byte, the kind (u8), the entry's number (i64), then its date and time, each as a u32
// length and UTF-8 bytes, so that no two different places give the same associated data.
//
// The older form, version 0x02, had no kind: its associated data is the version byte, number, date and time. Diaries
// hold texts sealed that way, so it still opens, at the one place each kind was sealed for then: an entry at its row
// (number 1 or more), the draft at number 0 with no date and time, the personal words at number 0 with the date text
// "SOZLUK". Those places never meet, so an older text opens as no other kind either.

namespace {
constexpr char kRecordMagic[4] = {'T', 'V', 'K', '1'};
constexpr int kSaltSize = crypto_pwhash_SALTBYTES;
constexpr int kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kHeaderSize = 4 + 8 + 8 + kSaltSize;
constexpr int kRecordSize = kHeaderSize + kNonceSize + DiaryKey::kSize + kTagSize;
constexpr unsigned char kTextVersion = 0x03;
constexpr unsigned char kOlderTextVersion = 0x02;
constexpr int kTextOverhead = 1 + kNonceSize + kTagSize;
// Upper bounds keep a forged record from asking for unbounded work.
constexpr quint64 kMaximumPasses = 16;
constexpr quint64 kMaximumMemory = quint64(1) << 30;

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Failure(Vault::kOutOfMemory, QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
}

auto* bytes(QByteArray& array) {
    return reinterpret_cast<unsigned char*>(array.data());
}
auto* bytes(const QByteArray& array) {
    return reinterpret_cast<const unsigned char*>(array.constData());
}

// UTF-8 copy of a secret text that is wiped when it goes out of scope.
class WipedUtf8 final {
public:
    explicit WipedUtf8(const QString& text)
        : utf8_(text.toUtf8()) {}
    ~WipedUtf8() { sodium_memzero(utf8_.data(), utf8_.size()); }
    WipedUtf8(const WipedUtf8&) = delete;
    WipedUtf8& operator=(const WipedUtf8&) = delete;
    const QByteArray& bytes() const { return utf8_; }
    QByteArray& bytes() { return utf8_; }

private:
    QByteArray utf8_;
};

[[noreturn]] void damagedRecord() {
    throw Failure(Vault::kDamagedRecord, QStringLiteral("Şifre kaydı bozuk ya da tanınmıyor."));
}

// Derives the key that seals the diary key; it lives in a DiaryKey so that it is wiped as well.
void derive(DiaryKey& out, const QString& password, const unsigned char* salt, PasswordCost cost) {
    const WipedUtf8 secret(password.normalized(QString::NormalizationForm_C));
    if (crypto_pwhash(out.data(), DiaryKey::kSize, secret.bytes().constData(), secret.bytes().size(), salt, cost.passes,
                      cost.memoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Failure(Vault::kOutOfMemory, QStringLiteral("Şifre anahtarı için yeterli bellek yok."));
}

void putU64(unsigned char* at, quint64 value) {
    qToLittleEndian(value, at);
}

quint64 getU64(const unsigned char* at) {
    return qFromLittleEndian<quint64>(at);
}

void appendU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendText(QByteArray& out, const QString& text) {
    // Dates and times are ASCII: written as they are, without a converted copy for every entry opened.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        appendU32(out, quint32(text.size()));
        for (const QChar c : text)
            out.append(char(c.unicode()));
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    appendU32(out, quint32(utf8.size()));
    out.append(utf8);
}

void appendPlace(QByteArray& data, qint64 number, const QString& date, const QString& time) {
    char bytes[8];
    qToLittleEndian(number, bytes);
    data.append(bytes, 8);
    appendText(data, date);
    appendText(data, time);
}

QByteArray associatedData(const EntryPlace& place) {
    QByteArray data;
    data.reserve(2 + 8 + 4 + 3 * place.date.size() + 4 + 3 * place.time.size());
    data.append(char(kTextVersion)).append(char(place.kind));
    appendPlace(data, place.number, place.date, place.time);
    return data;
}

// The associated data a text of `place`'s kind had in the older form; nothing for kinds that came later.
std::optional<QByteArray> olderAssociatedData(const EntryPlace& place) {
    QByteArray data(1, char(kOlderTextVersion));
    switch (place.kind) {
    case SealedKind::Entry:
        appendPlace(data, place.number, place.date, place.time);
        return data;
    case SealedKind::Draft:
        appendPlace(data, 0, QString(), QString());
        return data;
    case SealedKind::PersonalWords:
        appendPlace(data, 0, QStringLiteral("SOZLUK"), QString());
        return data;
    case SealedKind::Setting:
    case SealedKind::OlderKey:
    case SealedKind::SyncRecord:
    case SealedKind::InstallationName:
    case SealedKind::SyncedWords:
    case SealedKind::SyncProof:
    case SealedKind::History:
    case SealedKind::RecoveryPublicKey:
    case SealedKind::SyncWaitingEdit:
        break;
    }
    return std::nullopt;
}

[[noreturn]] void damagedText() {
    throw Failure(Vault::kDamagedText, QStringLiteral("Kayıt metni bozuk, bu kayda ya da bu günlüğe ait değil."));
}

bool isEntryWithoutNumber(const EntryPlace& place) {
    return place.kind == SealedKind::Entry && place.number < 1;
}

// The associated data `sealed` must have been sealed with to belong to `place`; a text that cannot belong there
// (an unknown version, an older one of a later kind, an entry without a number) is damaged.
QByteArray associatedDataFor(const QByteArray& sealed, const EntryPlace& place) {
    if (sealed.size() < kTextOverhead || isEntryWithoutNumber(place))
        damagedText();
    const auto version = static_cast<unsigned char>(sealed[0]);
    if (version == kTextVersion)
        return associatedData(place);
    if (version == kOlderTextVersion)
        if (std::optional<QByteArray> older = olderAssociatedData(place))
            return *older;
    damagedText();
}
} // namespace

PasswordCost PasswordCost::atLeast(PasswordCost a, PasswordCost b) {
    return {std::max(a.passes, b.passes), std::max(a.memoryBytes, b.memoryBytes)};
}

namespace {
// The revocation that keys made on this thread join.
thread_local std::shared_ptr<KeyRevocation> revocationOfThread;
} // namespace

DiaryKey::DiaryKey() {
    ensureSodium();
    bytes_ = static_cast<unsigned char*>(sodium_malloc(kSize));
    if (!bytes_)
        throw std::bad_alloc();
    if (revocationOfThread) {
        revocation_ = revocationOfThread;
        const std::lock_guard guard(revocation_->keysGuard_);
        revocation_->keys_.push_back(this);
    }
}

DiaryKey::~DiaryKey() {
    if (revocation_) {
        const std::lock_guard guard(revocation_->keysGuard_);
        std::erase(revocation_->keys_, this);
    }
    sodium_free(bytes_);
}

std::shared_ptr<const DiaryKey> DiaryKey::random() {
    auto key = std::make_shared<DiaryKey>();
    randombytes_buf(key->data(), kSize);
    return key;
}

std::shared_ptr<const DiaryKey> DiaryKey::revocableCopy(const DiaryKey& key,
                                                        const std::shared_ptr<KeyRevocation>& revocation) {
    const KeyRevocation::Scope scope(revocation);
    auto copy = std::make_shared<DiaryKey>();
    const Use use(key);
    std::memcpy(copy->data(), use.bytes(), kSize);
    return copy;
}

DiaryKey::Use::Use(const DiaryKey& key)
    : key_(key) {
    if (!key.revocation_)
        return;
    // Asked before the use is taken too: once a revocation has begun no new use holds it off.
    if (!key.revocation_->isRevoked())
        lock_ = std::shared_lock(key.revocation_->uses_);
    if (key.revocation_->isRevoked())
        throw Failure(Vault::kKeyRevoked, QStringLiteral("Günlük kilitlendi; anahtarı silindiği için iş durdu."));
}

void KeyRevocation::revoke() {
    revoked_ = true;
    const std::unique_lock uses(uses_);
    const std::lock_guard guard(keysGuard_);
    for (DiaryKey* key : keys_)
        sodium_memzero(key->data(), DiaryKey::kSize);
}

bool KeyRevocation::isRevoked() const {
    return revoked_;
}

KeyRevocation::Scope::Scope(const std::shared_ptr<KeyRevocation>& revocation)
    : previous_(std::exchange(revocationOfThread, revocation)) {}

KeyRevocation::Scope::~Scope() {
    revocationOfThread = std::move(previous_);
}

QByteArray Vault::createPasswordRecord(const QString& password, const DiaryKey& key, PasswordCost cost) {
    ensureSodium();
    if (cost.passes < PasswordCost::kMinimumPasses || cost.memoryBytes < PasswordCost::kMinimumMemory)
        damagedRecord();
    QByteArray record(kRecordSize, Qt::Uninitialized);
    unsigned char* out = bytes(record);
    std::memcpy(out, kRecordMagic, 4);
    putU64(out + 4, cost.passes);
    putU64(out + 12, cost.memoryBytes);
    unsigned char* salt = out + 20;
    unsigned char* nonce = out + kHeaderSize;
    randombytes_buf(salt, kSaltSize);
    randombytes_buf(nonce, kNonceSize);

    DiaryKey sealingKey;
    derive(sealingKey, password, salt, cost);
    const DiaryKey::Use use(key);
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, nullptr, use.bytes(), DiaryKey::kSize, out,
                                               kHeaderSize, nullptr, nonce, sealingKey.data());
    return record;
}

PasswordCost Vault::passwordRecordCost(const QByteArray& record) {
    if (!isPasswordRecord(record))
        damagedRecord();
    const unsigned char* in = bytes(record);
    return {getU64(in + 4), getU64(in + 12)};
}

bool Vault::isPasswordRecord(const QByteArray& record) {
    if (record.size() != kRecordSize || !record.startsWith(QByteArrayView(kRecordMagic, 4)))
        return false;
    const unsigned char* in = bytes(record);
    const PasswordCost cost{getU64(in + 4), getU64(in + 12)};
    return cost.passes >= PasswordCost::kMinimumPasses && cost.passes <= kMaximumPasses &&
           cost.memoryBytes >= PasswordCost::kMinimumMemory && cost.memoryBytes <= kMaximumMemory;
}

DiaryKeyPtr Vault::openPasswordRecord(const QByteArray& record, const QString& password) {
    ensureSodium();
    const PasswordCost cost = passwordRecordCost(record);
    const unsigned char* in = bytes(record);
    const unsigned char* nonce = in + kHeaderSize;

    DiaryKey sealingKey;
    derive(sealingKey, password, in + 20, cost);
    auto key = std::make_shared<DiaryKey>();
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(key->data(), nullptr, nullptr, nonce + kNonceSize,
                                                   DiaryKey::kSize + kTagSize, in, kHeaderSize, nonce,
                                                   sealingKey.data()) != 0)
        return nullptr;
    return key;
}

QByteArray Vault::Kodla(const DiaryKey& key, const QString& text, const EntryPlace& place) {
    const WipedUtf8 plain(text);
    return KodlaUtf8(key, plain.bytes(), place);
}

QByteArray Vault::KodlaUtf8(const DiaryKey& key, const QByteArray& utf8, const EntryPlace& place) {
    ensureSodium();
    if (isEntryWithoutNumber(place))
        throw Failure(Vault::kNoEntryNumber,
                      QStringLiteral("%1 numaralı bir kayıt olamaz; kayıt numaraları 1'den başlar.").arg(place.number));
    const QByteArray extra = associatedData(place);
    QByteArray sealed(kTextOverhead + utf8.size(), Qt::Uninitialized);
    unsigned char* out = bytes(sealed);
    out[0] = kTextVersion;
    randombytes_buf(out + 1, kNonceSize);
    const DiaryKey::Use use(key);
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + 1 + kNonceSize, nullptr, bytes(utf8), utf8.size(), bytes(extra),
                                               extra.size(), nullptr, out + 1, use.bytes());
    return sealed;
}

QString Vault::coz(const DiaryKey& key, const QByteArray& sealed, const EntryPlace& place) {
    WipedUtf8 plain{QString()};
    cozUtf8(key, sealed, place, plain.bytes());
    return QString::fromUtf8(plain.bytes());
}

void Vault::cozUtf8(const DiaryKey& key, const QByteArray& sealed, const EntryPlace& place, QByteArray& plain) {
    ensureSodium();
    const DiaryKey::Use use(key);
    const QByteArray extra = associatedDataFor(sealed, place);
    const unsigned char* in = bytes(sealed);
    plain.resize(sealed.size() - kTextOverhead);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(bytes(plain), nullptr, nullptr, in + 1 + kNonceSize,
                                                   sealed.size() - 1 - kNonceSize, bytes(extra), extra.size(), in + 1,
                                                   use.bytes()) != 0) {
        sodium_memzero(plain.data(), plain.size());
        damagedText();
    }
}

QByteArray Vault::keyId(const DiaryKey& key) {
    ensureSodium();
    static const QByteArray kMessage = QByteArrayLiteral("Turvuk anahtar kimligi 1");
    QByteArray id(16, Qt::Uninitialized);
    const DiaryKey::Use use(key);
    crypto_generichash(bytes(id), id.size(), bytes(kMessage), kMessage.size(), use.bytes(), DiaryKey::kSize);
    return id;
}

QByteArray Vault::sealBytes(const DiaryKey& key, const QByteArray& plain, const QByteArray& associated) {
    ensureSodium();
    QByteArray sealed(kNonceSize + kTagSize + plain.size(), Qt::Uninitialized);
    unsigned char* out = bytes(sealed);
    randombytes_buf(out, kNonceSize);
    const DiaryKey::Use use(key);
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonceSize, nullptr, bytes(plain), plain.size(), bytes(associated),
                                               associated.size(), nullptr, out, use.bytes());
    return sealed;
}

bool Vault::openBytes(const DiaryKey& key, const QByteArray& sealed, const QByteArray& associated, QByteArray& plain) {
    ensureSodium();
    const DiaryKey::Use use(key);
    if (sealed.size() < kNonceSize + kTagSize) {
        plain.clear();
        return false;
    }
    const unsigned char* in = bytes(sealed);
    plain.resize(sealed.size() - kNonceSize - kTagSize);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(bytes(plain), nullptr, nullptr, in + kNonceSize,
                                                   sealed.size() - kNonceSize, bytes(associated), associated.size(), in,
                                                   use.bytes()) != 0) {
        sodium_memzero(plain.data(), plain.size());
        plain.clear();
        return false;
    }
    return true;
}

bool Vault::isOlderForm(const QByteArray& sealed) {
    return !sealed.isEmpty() && static_cast<unsigned char>(sealed[0]) == kOlderTextVersion;
}

void Vault::wipe(void* data, std::size_t size) {
    sodium_memzero(data, size);
}

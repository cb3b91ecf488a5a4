// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryKey.h"

#include "Failure.h"
#include "FailureNumbers.h"

#include <sodium.h>

#include <QScopeGuard>
#include <array>
#include <new>
#include <utility>

// The 128 bits are read as one number, most significant bit first, five bits a character; the 26th character holds
// the last three bits and two zero bits after them.

namespace {
// Turns the 128 bits of a RecoverySecret into 26 characters and back. format and lastGroup take
// the whole text from characters, which gathers five bits at a time through bitAt. parse collects
// the value of each typed character, checks their number and the spare bits, and only then sets
// the bits of a new secret. The secret's bytes lie in memory from sodium_malloc that one object
// owns at a time.
constexpr int kBitsPerCharacter = 5;
constexpr int kSpareBits = RecoveryKey::kLength * kBitsPerCharacter - RecoverySecret::kSize * 8;
constexpr int kGroupSize = 4;
constexpr int kLastGroupSize = RecoveryKey::kLength - 5 * kGroupSize;
static_assert(kSpareBits == 2 && kLastGroupSize == 6);

unsigned char* lockedBytes() {
    // Must come before sodium_malloc. A repeated call returns 1, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        throw Failure(FailureNumber::kOutOfMemory, QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
    auto* bytes = static_cast<unsigned char*>(sodium_malloc(RecoverySecret::kSize));
    if (!bytes)
        throw std::bad_alloc();
    // sodium_malloc does not hand out zeroed memory, and parse only ever sets bits with |=, so it
    // depends on this.
    sodium_memzero(bytes, RecoverySecret::kSize);
    return bytes;
}

// The bit at `index` of the 130, the spare ones zero.
int bitAt(const RecoverySecret& secret, int index) {
    if (index >= RecoverySecret::kSize * 8)
        return 0;
    // Index 10 reads byte 1, shifted right by 7 - 2 = 5.
    return (secret.data()[index / 8] >> (7 - index % 8)) & 1;
}

QString characters(const RecoverySecret& secret) {
    QString text;
    text.reserve(RecoveryKey::kLength);
    for (int at = 0; at < RecoveryKey::kLength; ++at) {
        int value = 0;
        // The last character takes bits 125 to 129; 128 and 129 come as zero, so its value is a
        // multiple of 4.
        for (int bit = 0; bit < kBitsPerCharacter; ++bit)
            value = value << 1 | bitAt(secret, at * kBitsPerCharacter + bit);
        text.append(QLatin1Char(RecoveryKey::kAlphabet[value]));
    }
    return text;
}

bool isSeparator(QChar c) {
    return c.isSpace() || c == u'-' || c == u'\u2010' || c == u'\u2011' || c == u'\u2012' || c == u'\u2013';
}

// The value of a typed character, with the look-alike letters read as the digits they resemble (the Turkish dotted
// and dotless i among them); -1 for one outside the alphabet.
int valueOf(QChar typed) {
    // Asked before toUpper, which leaves İ as it is, so that it would match nothing below.
    if (typed == u'İ' || typed == u'ı')
        return 1;
    const QChar c = typed.toUpper();
    if (c == u'O')
        return 0;
    if (c == u'I' || c == u'L')
        return 1;
    for (int value = 0; value < 32; ++value)
        if (c == QLatin1Char(RecoveryKey::kAlphabet[value]))
            return value;
    return -1;
}

// The key's characters for as long as they are needed to build the text asked for.
struct WipedText {
    QString value;
    // `value` must not share its data with another QString: data() would then detach, and the wipe
    // would reach only the new copy.
    ~WipedText() { sodium_memzero(value.data(), std::size_t(value.size()) * sizeof(QChar)); }
};

std::optional<RecoverySecret> refuse(QString* reason, const QString& why) {
    if (reason)
        *reason = why;
    return std::nullopt;
}
} // namespace

RecoverySecret::RecoverySecret()
    : bytes_(lockedBytes()) {}

RecoverySecret::~RecoverySecret() {
    // sodium_free overwrites the bytes before releasing them. The pointer is null after a move.
    if (bytes_)
        sodium_free(bytes_);
}

RecoverySecret::RecoverySecret(RecoverySecret&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)) {}

RecoverySecret& RecoverySecret::operator=(RecoverySecret&& other) noexcept {
    // Moving a secret onto itself would otherwise free the bytes and keep the pointer to them.
    if (this != &other) {
        if (bytes_)
            sodium_free(bytes_);
        bytes_ = std::exchange(other.bytes_, nullptr);
    }
    return *this;
}

RecoverySecret RecoverySecret::random() {
    RecoverySecret secret;
    randombytes_buf(secret.data(), kSize);
    return secret;
}

QString RecoveryKey::format(const RecoverySecret& secret) {
    WipedText text(characters(secret));
    QString shown;
    shown.reserve(kLength + 5);
    // `at` takes 0, 4, 8, 12 and 16, each group followed by a hyphen; with the last six characters
    // that makes 31.
    for (int at = 0; at < 5 * kGroupSize; at += kGroupSize)
        shown.append(QStringView(text.value).mid(at, kGroupSize)).append(u'-');
    return shown.append(QStringView(text.value).right(kLastGroupSize));
}

QString RecoveryKey::lastGroup(const RecoverySecret& secret) {
    const WipedText text(characters(secret));
    return text.value.right(kLastGroupSize);
}

std::optional<RecoverySecret> RecoveryKey::parse(const QString& text, QString* reason) {
    // The values spell the secret: they are wiped once it is built.
    std::array<unsigned char, kLength> values{};
    // Set up before the first value is stored, so that refusals wipe the values too.
    const auto wipeValues = qScopeGuard([&] { sodium_memzero(values.data(), values.size()); });
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isSeparator(c))
            continue;
        const int value = valueOf(c);
        if (value < 0)
            return refuse(reason, QStringLiteral("Kurtarma anahtarında \"%1\" karakteri olamaz; anahtar yalnızca "
                                                 "rakamlardan ve U dışındaki İngiliz alfabesi harflerinden oluşur.")
                                      .arg(text.mid(at, c.isHighSurrogate() ? 2 : 1)));
        // Characters past the 26th are counted but not stored: the array is not overrun, and the
        // message can give the number typed.
        if (count < kLength)
            values[count] = static_cast<unsigned char>(value);
        ++count;
    }
    if (count != kLength)
        return refuse(reason, QStringLiteral("Kurtarma anahtarı %1 karakterdir; girilen anahtarda %2 karakter var.")
                                  .arg(kLength)
                                  .arg(count));
    // The mask is 3. Without this check four last characters would spell the same secret: 8
    // (01000) passes, while A (01010) has a spare bit set and is refused.
    if ((values.back() & ((1 << kSpareBits) - 1)) != 0)
        return refuse(reason,
                      QStringLiteral("Bu bir kurtarma anahtarı değil; son karakteri yanlış yazılmış olabilir."));
    RecoverySecret secret;
    for (int index = 0; index < RecoverySecret::kSize * 8; ++index) {
        // The reverse of bitAt and characters: bit 7 lies in value 1, shifted by 4 - 2 = 2, and
        // goes to byte 0 at shift 0.
        const int bit = values[index / kBitsPerCharacter] >> (kBitsPerCharacter - 1 - index % kBitsPerCharacter) & 1;
        secret.data()[index / 8] |= static_cast<unsigned char>(bit << (7 - index % 8));
    }
    return secret;
}

QString RecoveryKey::readTyped(const QString& text) {
    QString read;
    for (const QChar c : text) {
        if (isSeparator(c))
            continue;
        const int value = valueOf(c);
        // Nothing is refused and no length is checked, so a part of a key can be compared with
        // what lastGroup gives: "o1-l" reads as "011".
        read += value < 0 ? c : QLatin1Char(kAlphabet[value]);
    }
    return read;
}

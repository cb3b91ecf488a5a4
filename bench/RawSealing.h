// SPDX-License-Identifier: GPL-3.0-or-later
// The vault's sealed text layout, as the raw limits of the benchmarks write and read it with libsodium directly:
// version 0x03 | nonce 24 | ciphertext, with the version, the kind (an entry unless named), the entry's number, date
// and time as associated data.
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <sodium.h>
#include <vector>

namespace RawSealing {
constexpr unsigned char kVersion = 0x03;
constexpr unsigned char kEntryKind = 0x01;
constexpr int kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int kOverhead = 1 + kNonceSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;

inline void appendText(QByteArray& out, const QByteArray& utf8) {
    char size[4];
    qToLittleEndian(quint32(utf8.size()), size);
    out.append(size, 4);
    out.append(utf8);
}

// The associated data of a text of `kind` (SealedKind's number) at `number`, `date` and `time`.
inline QByteArray associatedData(unsigned char kind, qint64 number, const QByteArray& date, const QByteArray& time) {
    QByteArray data(10, Qt::Uninitialized);
    data[0] = char(kVersion);
    data[1] = char(kind);
    qToLittleEndian(number, data.data() + 2);
    appendText(data, date);
    appendText(data, time);
    return data;
}

inline QByteArray associatedData(qint64 number, const QByteArray& date, const QByteArray& time) {
    return associatedData(kEntryKind, number, date, time);
}

inline const unsigned char* bytes(const QByteArray& array) {
    return reinterpret_cast<const unsigned char*>(array.constData());
}

// Seals `plain` into `sealed`, resized to fit.
inline void seal(std::vector<unsigned char>& sealed, const QByteArray& plain, const QByteArray& extra,
                 const unsigned char* key) {
    sealed.resize(kOverhead + plain.size());
    sealed[0] = kVersion;
    randombytes_buf(sealed.data() + 1, kNonceSize);
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + 1 + kNonceSize, nullptr, bytes(plain), plain.size(),
                                               bytes(extra), extra.size(), nullptr, sealed.data() + 1, key);
}

// Opens `sealed` of `size` bytes into `plain`; false when it does not open.
inline bool open(std::vector<unsigned char>& plain, const unsigned char* sealed, int size, const QByteArray& extra,
                 const unsigned char* key) {
    plain.resize(size - kOverhead);
    return crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), nullptr, nullptr, sealed + 1 + kNonceSize,
                                                      size - 1 - kNonceSize, bytes(extra), extra.size(), sealed + 1,
                                                      key) == 0;
}
} // namespace RawSealing

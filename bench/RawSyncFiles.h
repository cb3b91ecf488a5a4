// SPDX-License-Identifier: GPL-3.0-or-later
// The sync file layout as the raw limits of the benchmarks write and read it with the vault's sealBytes and
// openBytes directly: a head, then each record as a u32 length and the record sealed under the kind, the head and
// the record's index. An entry's plain form is its type, id, and date, time and text each as a u32 length and bytes.
#pragma once

#include "Vault.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <stdexcept>

namespace RawSyncFiles {
constexpr char kMagic[8] = {'T', 'V', 'K', 'E', 'S', 'I', 'T', '1'};
// Magic, version u16, type u8, diary 16, installation 16, sequence u64, revision u32, key id 16, generation u64,
// record count u32, password record length u32.
constexpr int kFixedHeadSize = 8 + 2 + 1 + 16 + 16 + 8 + 4 + 16 + 8 + 4 + 4;
constexpr int kCountAt = kFixedHeadSize - 8;
constexpr int kPasswordLengthAt = kFixedHeadSize - 4;
constexpr quint8 kEntryAdded = 1;

template <class T> void appendInteger(QByteArray& out, T value) {
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    out.append(raw, sizeof(T));
}

inline void appendBlob(QByteArray& out, QByteArrayView bytes) {
    appendInteger(out, quint32(bytes.size()));
    out.append(bytes);
}

// The head of a records file of `count` records, without a password record.
inline QByteArray head(const QByteArray& diary, const QByteArray& installation, quint64 sequence,
                       const QByteArray& keyId, quint32 count) {
    QByteArray out(kMagic, sizeof kMagic);
    appendInteger(out, quint16(1));
    out.append(char(1));
    out.append(diary);
    out.append(installation);
    appendInteger(out, sequence);
    appendInteger(out, quint32(0));
    out.append(keyId);
    appendInteger(out, quint64(1));
    appendInteger(out, count);
    appendInteger(out, quint32(0));
    return out;
}

// Fills `associated` with what record `index` of a file with `headPart` is sealed under.
inline void associatedData(QByteArray& associated, QByteArrayView headPart, quint32 index) {
    associated.clear();
    associated.append(char(SealedKind::SyncRecord));
    associated.append(headPart);
    appendInteger(associated, index);
}

// Fills `plain` with the plain form of an added entry.
inline void entryPlain(QByteArray& plain, const QByteArray& id, const QByteArray& date, const QByteArray& time,
                       const QByteArray& text) {
    plain.clear();
    plain.append(char(kEntryAdded));
    plain.append(id);
    appendBlob(plain, date);
    appendBlob(plain, time);
    appendBlob(plain, text);
}

// Takes `size` bytes at `at`, moving past them; throws when the bytes end first.
inline QByteArrayView take(QByteArrayView bytes, qsizetype& at, qsizetype size) {
    if (size < 0 || bytes.size() - at < size)
        throw std::runtime_error("a sync file ends early");
    const QByteArrayView part = bytes.sliced(at, size);
    at += size;
    return part;
}

inline QByteArrayView takeBlob(QByteArrayView bytes, qsizetype& at) {
    const quint32 size = qFromLittleEndian<quint32>(take(bytes, at, 4).data());
    return take(bytes, at, qsizetype(size));
}

// An added entry read from its plain form; views into the plain bytes.
struct PlainEntry {
    QByteArrayView id;
    QByteArrayView date;
    QByteArrayView time;
    QByteArrayView text;
};

// Opens every record of the file `bytes` with `key` and hands each added entry to `take`; throws when a record does
// not open. Records of other types are opened and passed over.
template <class Take> void openEntries(const QByteArray& bytes, const DiaryKey& key, Take&& takeEntry) {
    if (bytes.size() < kFixedHeadSize)
        throw std::runtime_error("a sync file without a head");
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + kCountAt);
    const quint32 passwordLength = qFromLittleEndian<quint32>(bytes.constData() + kPasswordLengthAt);
    qsizetype at = 0;
    const QByteArrayView headPart = take(bytes, at, kFixedHeadSize + qsizetype(passwordLength));
    QByteArray associated;
    QByteArray plain;
    for (quint32 index = 0; index < count; ++index) {
        const QByteArrayView sealed = takeBlob(bytes, at);
        associatedData(associated, headPart, index);
        if (!Vault::openBytes(key, sealed.toByteArray(), associated, plain))
            throw std::runtime_error("a sync record did not open");
        if (plain.isEmpty() || quint8(plain.front()) != kEntryAdded)
            continue;
        qsizetype in = 1;
        PlainEntry entry;
        entry.id = take(plain, in, 16);
        entry.date = takeBlob(plain, in);
        entry.time = takeBlob(plain, in);
        entry.text = takeBlob(plain, in);
        takeEntry(entry);
    }
}
} // namespace RawSyncFiles

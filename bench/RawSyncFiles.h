// SPDX-License-Identifier: GPL-3.0-or-later
// The sync file layout (version 2) as the raw limits of the benchmarks write and read it with the vault's sealBytes
// and openBytes directly: a plain head, the type, generation and record count sealed under the head, then each record
// as a u32 length and the record sealed under the kind, every byte before it and the record's index. An entry's plain
// form is its type, id, and date, time and text each as a u32 length and bytes, padded with zeros to the format's
// padded size.
#pragma once

#include "SyncFormat.h"
#include "Vault.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <stdexcept>

namespace RawSyncFiles {
constexpr char kMagic[8] = {'T', 'V', 'K', 'E', 'S', 'I', 'T', '1'};
// Magic, version u16, diary 16, installation 16, sequence u64, revision u32, key id 16; then the password record and
// the proofs of an announcement.
constexpr int kFixedHeadSize = 8 + 2 + 16 + 16 + 8 + 4 + 16;
constexpr quint8 kEntryAdded = 1;
constexpr quint8 kRecords = 1;

template <class T> void appendInteger(QByteArray& out, T value) {
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    out.append(raw, sizeof(T));
}

inline void appendBlob(QByteArray& out, QByteArrayView bytes) {
    appendInteger(out, quint32(bytes.size()));
    out.append(bytes);
}

inline QByteArray withKind(SealedKind kind, QByteArrayView bytes) {
    QByteArray out(1, char(kind));
    out.append(bytes);
    return out;
}

// What the records of a records file of `count` records are sealed under, before their index: the plain head and
// the sealed head.
inline QByteArray head(const QByteArray& diary, const QByteArray& installation, quint64 sequence, const DiaryKey& key,
                       quint32 count) {
    QByteArray out(kMagic, sizeof kMagic);
    appendInteger(out, quint16(2));
    out.append(diary);
    out.append(installation);
    appendInteger(out, sequence);
    appendInteger(out, quint32(0));
    out.append(Vault::keyId(key));
    appendInteger(out, quint32(0));
    out.append(char(0));
    QByteArray sealed;
    sealed.append(char(kRecords));
    appendInteger(sealed, quint64(1));
    appendInteger(sealed, count);
    appendBlob(out, Vault::sealBytes(key, sealed, withKind(SealedKind::SyncHead, out)));
    return out;
}

// Fills `associated` with what record `index` of a file with `headPart` is sealed under.
inline void associatedData(QByteArray& associated, QByteArrayView headPart, quint32 index) {
    associated.clear();
    associated.append(char(SealedKind::SyncRecord));
    associated.append(headPart);
    appendInteger(associated, index);
}

// Fills `plain` with the padded plain form of an added entry.
inline void entryPlain(QByteArray& plain, const QByteArray& id, const QByteArray& date, const QByteArray& time,
                       const QByteArray& text) {
    plain.clear();
    plain.append(char(kEntryAdded));
    plain.append(id);
    appendBlob(plain, date);
    appendBlob(plain, time);
    appendBlob(plain, text);
    plain.resize(SyncFormat::paddedSize(plain.size()), '\0');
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

// The record count of a records file, from its sealed head; `at` is left where the records begin.
inline quint32 openHead(const QByteArray& bytes, const DiaryKey& key, qsizetype& at) {
    take(bytes, at, kFixedHeadSize);
    takeBlob(bytes, at);
    const quint8 proofs = quint8(take(bytes, at, 1).front());
    for (quint8 proof = 0; proof < proofs; ++proof) {
        take(bytes, at, 16);
        takeBlob(bytes, at);
    }
    const QByteArrayView plainHead = QByteArrayView(bytes).first(at);
    QByteArray counts;
    if (!Vault::openBytes(key, takeBlob(bytes, at).toByteArray(), withKind(SealedKind::SyncHead, plainHead), counts) ||
        counts.size() != 13)
        throw std::runtime_error("a sync head did not open");
    return qFromLittleEndian<quint32>(counts.constData() + 9);
}

// Opens every record of the records file `bytes` with `key` and hands each added entry to `take`; throws when a
// record does not open. Records of other types are opened and passed over.
template <class Take> void openEntries(const QByteArray& bytes, const DiaryKey& key, Take&& takeEntry) {
    qsizetype at = 0;
    const quint32 count = openHead(bytes, key, at);
    const QByteArrayView headPart = QByteArrayView(bytes).first(at);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The sync file layout (version 2) as the raw limits of the benchmarks write and read it with the vault's sealBytes
// and openBytes directly: a plain head, then the body sealed under the kind and the head: the type, generation and
// record count, each record's plain form, and zeros to the format's padded size. An entry's plain form is its type,
// id, and date, time and text each as a u32 length and bytes.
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
constexpr quint8 kRecords = 1;
constexpr quint8 kEntryAdded = 1;
constexpr quint8 kEntryDeleted = 2;
constexpr quint8 kOlderKey = 4;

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

// The plain head of a records file.
inline QByteArray head(const QByteArray& diary, const QByteArray& installation, quint64 sequence, const DiaryKey& key) {
    QByteArray out(kMagic, sizeof kMagic);
    appendInteger(out, quint16(2));
    out.append(diary);
    out.append(installation);
    appendInteger(out, sequence);
    appendInteger(out, quint32(0));
    out.append(Vault::keyId(key));
    appendInteger(out, quint32(0));
    out.append(char(0));
    return out;
}

// Starts in `body` the plain body of a records file of `count` records.
inline void beginBody(QByteArray& body, quint32 count) {
    body.clear();
    body.append(char(kRecords));
    appendInteger(body, quint64(1));
    appendInteger(body, count);
}

// Appends the plain form of an added entry to `body`.
inline void appendEntry(QByteArray& body, const QByteArray& id, const QByteArray& date, const QByteArray& time,
                        const QByteArray& text) {
    body.append(char(kEntryAdded));
    body.append(id);
    appendBlob(body, date);
    appendBlob(body, time);
    appendBlob(body, text);
}

// The file of `head` and `body`, the body padded and sealed under the head.
inline QByteArray file(const QByteArray& head, QByteArray& body, const DiaryKey& key) {
    body.resize(SyncFormat::paddedSize(body.size()), '\0');
    QByteArray out = head;
    appendBlob(out, Vault::sealBytes(key, body, withKind(SealedKind::SyncRecord, head)));
    return out;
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

// The opened body of the file `bytes`, sealed under `key`; throws when it does not open.
inline QByteArray openBody(const QByteArray& bytes, const DiaryKey& key) {
    qsizetype at = 0;
    take(bytes, at, kFixedHeadSize);
    takeBlob(bytes, at);
    const quint8 proofs = quint8(take(bytes, at, 1).front());
    for (quint8 proof = 0; proof < proofs; ++proof) {
        take(bytes, at, 16);
        takeBlob(bytes, at);
    }
    const QByteArrayView plainHead = QByteArrayView(bytes).first(at);
    QByteArray body;
    if (!Vault::openBytes(key, takeBlob(bytes, at).toByteArray(), withKind(SealedKind::SyncRecord, plainHead), body))
        throw std::runtime_error("a sync file did not open");
    return body;
}

// Opens the body of the file `bytes` with `key` and hands each added entry to `take`; throws when it does not open.
// Records of other types are passed over.
template <class Take> void openEntries(const QByteArray& bytes, const DiaryKey& key, Take&& takeEntry) {
    const QByteArray body = openBody(bytes, key);
    qsizetype in = 1 + 8;
    const quint32 count = qFromLittleEndian<quint32>(take(body, in, 4).data());
    for (quint32 index = 0; index < count; ++index) {
        const quint8 type = quint8(take(body, in, 1).front());
        if (type == kEntryAdded) {
            PlainEntry entry;
            entry.id = take(body, in, 16);
            entry.date = takeBlob(body, in);
            entry.time = takeBlob(body, in);
            entry.text = takeBlob(body, in);
            takeEntry(entry);
        } else if (type == kEntryDeleted) {
            take(body, in, 16);
        } else if (type == kOlderKey) {
            take(body, in, 32);
        } else {
            takeBlob(body, in);
        }
    }
}
} // namespace RawSyncFiles

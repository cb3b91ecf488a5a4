// SPDX-License-Identifier: GPL-3.0-or-later
// A sync file of the first version as that program wrote it, for tests and fuzz seeds: the type, generation and
// record count plain in the head, every record sealed under the whole head and its index, and not padded.
#pragma once

#include "SyncFormat.h"

#include <QtEndian>

namespace FirstVersionSyncFile {
template <class T> void appendInteger(QByteArray& out, T value) {
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    out.append(raw, sizeof(T));
}

inline void appendBlob(QByteArray& out, const QByteArray& bytes) {
    appendInteger(out, quint32(bytes.size()));
    out.append(bytes);
}

// The plain form of an added entry.
inline QByteArray entry(const QByteArray& id, const QByteArray& date, const QByteArray& time, const QByteArray& text) {
    QByteArray plain(1, char(SyncRecord::Type::EntryAdded));
    plain += id;
    appendBlob(plain, date);
    appendBlob(plain, time);
    appendBlob(plain, text);
    return plain;
}

// A records file, sequence 1, of `plains` sealed under `key`.
inline QByteArray records(const DiaryKey& key, const QByteArray& diary, const QByteArray& installation,
                          const std::vector<QByteArray>& plains) {
    QByteArray head("TVKESIT1", 8);
    appendInteger(head, quint16(1));
    head.append(char(SyncFileHead::Type::Records));
    head.append(diary);
    head.append(installation);
    appendInteger(head, quint64(1));
    appendInteger(head, quint32(0));
    head.append(Vault::keyId(key));
    appendInteger(head, quint64(1));
    appendInteger(head, quint32(plains.size()));
    appendBlob(head, QByteArray());
    QByteArray file = head;
    for (quint32 index = 0; index < plains.size(); ++index) {
        QByteArray associated(1, char(SealedKind::SyncRecord));
        associated += head;
        appendInteger(associated, index);
        appendBlob(file, Vault::sealBytes(key, plains[index], associated));
    }
    return file;
}
} // namespace FirstVersionSyncFile

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading files of the sync format's first version, which later programs still open:
//   magic | version u16 | type u8 | diary 16 | installation 16 | sequence u64 | revision u32 | key id 16 |
//   generation u64 | record count u32 | password record length u32 | password record |
//   record count × (sealed length u32 | sealed record)
// with each record's plain form (SyncRecordForm) sealed on its own, not padded, under the kind SyncRecord, the whole
// head and the record's index (u32).
#pragma once

#include "SyncBytes.h"
#include "SyncFormat.h"

namespace SyncFirstVersion {
constexpr quint16 kVersion = 1;

// Reads the head after its magic and version into `head`, and its record count.
void readHead(SyncBytesReader& in, SyncFileHead& head, quint32& count);
// Opens the `count` records of the file `bytes` whose head is `head` (its first bytes), or none.
SyncFormat::Problem openRecords(QByteArrayView bytes, QByteArrayView head, quint32 count, const DiaryKey& key,
                                std::vector<SyncRecord>& records);
} // namespace SyncFirstVersion

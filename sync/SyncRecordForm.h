// SPDX-License-Identifier: GPL-3.0-or-later
// The plain form of one record of a sync file, as it is sealed: its type (u8) and then
//   EntryAdded: id 16 | date | time | text      EntryDeleted: id 16      WordAdded, Name, Place: text
//   OlderKey: 32 bytes      RecoveryKey: 40 bytes
//   EntryEdited: id 16 | version 16 | writer 16 | counter u64 | replaces | date | time | text
//   EntryDeletedAt: id 16 | version 16
// where a date, time or text is a u32 length and its UTF-8 bytes, and `replaces` a u32 length and as many bytes,
// a whole number of 16-byte version ids.
#pragma once

#include "SyncBytes.h"
#include "SyncFormat.h"

namespace SyncRecordForm {
// The most bytes the plain form of `record` takes: a text of n UTF-16 units is at most 3n bytes of UTF-8.
qsizetype mostBytes(const SyncRecord& record);
void append(SyncBytesWriter& out, const SyncRecord& record);
// The record whose plain form `in` reads next; nothing when it is none a diary can take.
std::optional<SyncRecord> read(SyncBytesReader& in);
} // namespace SyncRecordForm

// SPDX-License-Identifier: GPL-3.0-or-later
// The draft: the text of an entry being written and not yet saved, sealed with the diary key inside DATA.MDB, so
// that a crash, a kill or a power cut loses no more than the last few seconds of typing.
#pragma once

#include "DiaryDatabase.h"
#include "Vault.h"

#include <QString>
#include <optional>

namespace DiaryDraft {
// Seals `text` with `key` and stores it as the diary's one draft, in place of any earlier one.
void write(const DiaryDatabase& database, const DiaryKey& key, const QString& text);
// The same in two steps, for a draft that must outlive a failed write: sealed, it waits in memory without the key.
QByteArray seal(const DiaryKey& key, const QString& text);
void writeSealed(const DiaryDatabase& database, const QByteArray& sealed);
// The text of a sealed draft; one that does not open with `key` throws.
QString open(const DiaryKey& key, const QByteArray& sealed);
// The stored draft's text; nothing when the diary holds none. A draft that does not open with `key` throws; one
// sealed in the older form is sealed again in the current one.
std::optional<QString> read(const DiaryDatabase& database, const DiaryKey& key);
void remove(const DiaryDatabase& database);
} // namespace DiaryDraft

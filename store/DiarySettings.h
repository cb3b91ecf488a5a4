// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own settings (the idle minutes of the lock, the spelling switch), each sealed under the diary key for
// its name: whoever can write the file cannot change one (switch the lock off) without it failing to open.
#pragma once

#include "DiaryDatabase.h"

#include <QStringList>
#include <optional>

namespace DiarySettings {
// The value kept under `name`, nothing when none is kept. A value that does not open with `key` for that name throws
// a Failure numbered Vault::kDamagedText; the caller takes its default then and says so.
std::optional<QString> read(const DiaryDatabase& database, const DiaryKey& key, const QString& name);
// read, where a value that does not open counts as none kept and its name is added to `unopened` (when given), for
// a screen to say which settings took their defaults. Other failures throw.
std::optional<QString> readOrNote(const DiaryDatabase& database, const DiaryKey& key, const QString& name,
                                  QStringList* unopened);
void write(const DiaryDatabase& database, const DiaryKey& key, const QString& name, const QString& value);
} // namespace DiarySettings

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own settings (the idle minutes of the lock, the spelling switch), each sealed under the diary key for
// its name: whoever can write the file cannot change one (switch the lock off) without it failing to open.
#pragma once

#include "DiaryDatabase.h"

#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace DiarySettings {
// The value kept under `name`, nothing when none is kept. A value that does not open with `key` for that name throws
// a Failure numbered Vault::kDamagedText; the caller takes its default then and says so.
std::optional<QString> read(const DiaryDatabase& database, const DiaryKey& key, const QString& name);
// read inside a transaction the caller holds on `connection`.
std::optional<QString> read(const SqliteConnection& connection, const DiaryKey& key, const QString& name);
// read, where a value that does not open counts as none kept and its name is added to `unopened` (when given), for
// a screen to say which settings took their defaults. Other failures throw.
std::optional<QString> readOrNote(const DiaryDatabase& database, const DiaryKey& key, const QString& name,
                                  QStringList* unopened);
void write(const DiaryDatabase& database, const DiaryKey& key, const QString& name, const QString& value);
// Settings by name with their values, that belong together (a folder and what is kept of it).
using Values = std::vector<std::pair<QString, QString>>;
// Keeps every one of `values` in one transaction: after a failure or a power cut the group is all new or all old.
void write(const DiaryDatabase& database, const DiaryKey& key, const Values& values);
// write inside a transaction the caller holds on `connection`, so that the group is kept with the caller's rows.
void write(const SqliteConnection& connection, const DiaryKey& key, const Values& values);
} // namespace DiarySettings

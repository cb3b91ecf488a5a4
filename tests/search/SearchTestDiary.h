// SPDX-License-Identifier: GPL-3.0-or-later
// Many sealed entries written at once, for searches of diaries too large to fill one save at a time.
#pragma once

#include "Vault.h"

#include <QString>
#include <functional>

namespace SearchTestDiary {
// Appends `count` entries sealed under `key` to the diary at `path` in one transaction; entry i (from 0) gets the
// text `textOf(i)`, the date 01.01.2000 plus i days and the time 12:00:00. Returns the number of the first one.
qint64 addEntries(const QString& path, const DiaryKey& key, int count, const std::function<QString(int)>& textOf);
} // namespace SearchTestDiary

// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the index of the years from every entry of a diary, opened with the diary key, in memory only. Plain work
// without widgets or threads of its own; YearsWorker runs it off the user interface thread.
#pragma once

#include "Vault.h"
#include "YearsIndex.h"

#include <atomic>
#include <memory>
#include <optional>

class DiaryDatabase;

struct YearsBuild {
    std::shared_ptr<YearsIndex> index;
    // Entries whose text did not open with the diary key (damaged, moved, or sealed under another key): counted, so
    // the screens can say that some entries are missing, and left out of the index.
    qint64 unopened = 0;
};

namespace YearsReader {
// Opens every entry of `database` with `key`, the first written first, and adds it to a new index. Nothing when
// `cancel` turns true before the end. A failure of the store propagates.
std::optional<YearsBuild> read(const DiaryDatabase& database, const DiaryKey& key, const std::atomic<bool>& cancel);
} // namespace YearsReader

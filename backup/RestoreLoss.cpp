// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestoreLoss.h"

#include "SqliteConnection.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<qint64> entryNumbers(const QString& path) {
    const SqliteConnection connection(path, SqliteConnection::Mode::ReadOnly);
    SqliteStatement query(connection, "SELECT SAY FROM HAYAT ORDER BY SAY");
    std::vector<qint64> numbers;
    while (query.step())
        numbers.push_back(query.integer(0));
    return numbers;
}
} // namespace

namespace RestoreLoss {
qint64 entriesLeaving(const QString& diary, const QString& copy) {
    const std::vector<qint64> kept = entryNumbers(copy);
    const std::vector<qint64> live = entryNumbers(diary);
    return std::count_if(live.begin(), live.end(),
                         [&](qint64 number) { return !std::binary_search(kept.begin(), kept.end(), number); });
}
} // namespace RestoreLoss

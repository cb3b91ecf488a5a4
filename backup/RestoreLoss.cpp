// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestoreLoss.h"

#include "DiarySchema.h"
#include "EntryHistory.h"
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

// The current version of every edited entry of the diary at `path`, by number.
std::vector<std::pair<qint64, QByteArray>> editedEntries(const QString& path) {
    const SqliteConnection connection(path, SqliteConnection::Mode::ReadOnly);
    std::vector<std::pair<qint64, QByteArray>> edited;
    if (!DiarySchema::hasTable(connection, "SURUM"))
        return edited;
    SqliteStatement query(connection, "SELECT SAY, KIMLIK FROM SURUM");
    while (query.step())
        edited.emplace_back(query.integer(0), query.blob(1));
    return edited;
}

bool holdsEntry(const SqliteConnection& connection, qint64 number) {
    SqliteStatement query(connection, "SELECT 1 FROM HAYAT WHERE SAY = ?");
    query.bind(1, number);
    return query.step();
}
} // namespace

namespace RestoreLoss {
qint64 entriesLeaving(const QString& diary, const QString& copy) {
    const std::vector<qint64> kept = entryNumbers(copy);
    const std::vector<qint64> live = entryNumbers(diary);
    return std::count_if(live.begin(), live.end(),
                         [&](qint64 number) { return !std::binary_search(kept.begin(), kept.end(), number); });
}

qint64 editsLeaving(const QString& diary, const QString& copy) {
    const std::vector<std::pair<qint64, QByteArray>> edited = editedEntries(diary);
    const SqliteConnection connection(copy, SqliteConnection::Mode::ReadOnly);
    return std::count_if(edited.begin(), edited.end(), [&](const auto& entry) {
        return holdsEntry(connection, entry.first) && !EntryHistory::hasVersion(connection, entry.first, entry.second);
    });
}
} // namespace RestoreLoss

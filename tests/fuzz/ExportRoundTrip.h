// SPDX-License-Identifier: GPL-3.0-or-later
// The oracle of the import's fuzz targets: entries are only good when the diary's own export writes them to a file
// that reads back to the very same entries.
#pragma once

#include "DiaryDatabase.h"
#include "ExportFormat.h"

#include <algorithm>
#include <vector>

// The export of `entries`, as DiaryExport writes it.
inline QByteArray exportOf(const std::vector<NewEntry>& entries) {
    QByteArray file = ExportFormat::opening();
    qint64 index = 0;
    for (const NewEntry& entry : entries) {
        file += ExportFormat::entryHead(++index, entry.date.toUtf8(), entry.time.toUtf8(), entry.text.size());
        file += entry.text + ExportFormat::kEntryTail;
    }
    return file + ExportFormat::closing(index);
}

inline bool sameEntries(const std::vector<NewEntry>& a, const std::vector<NewEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const NewEntry& x, const NewEntry& y) {
        return x.date == y.date && x.time == y.time && x.text == y.text;
    });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryEntries.h"

#include "DiaryText.h"
#include "Failure.h"

namespace DiaryEntries {
QStringList shown(const DiaryDatabase& database, const DiaryKey& key) {
    QStringList entries;
    database.walkEntriesOldestFirst([&](const Entry& entry) {
        try {
            // The failure is caught inside the walk, entry by entry, so one that does not open
            // keeps its place in the list and those after it still follow.
            entries << DiaryText::shownEntry(entry.date, entry.time, Vault::coz(key, entry.sealedText, entry.place()));
        } catch (const Failure&) {
            entries << DiaryText::shownEntry(entry.date, entry.time, QStringLiteral("(açılmadı)"));
        }
        return true;
    });
    return entries;
}

QStringList shown(const QList<Written>& entries) {
    QStringList texts;
    for (const Written& entry : entries)
        texts << DiaryText::shownEntry(entry.date, entry.time, entry.text);
    return texts;
}

// One addEntry() call for each item, with no look for duplicates here: an entry listed twice is
// written twice.
void write(const DiaryDatabase& database, const DiaryKey& key, const QList<Written>& entries) {
    for (const Written& entry : entries)
        database.addEntry(entry.date, entry.time, key, entry.text);
}

// NewEntry takes its text as UTF-8 bytes, hence the conversion; date and time are passed on as
// typed.
std::vector<NewEntry> toAdd(const QList<Written>& entries) {
    std::vector<NewEntry> added;
    for (const Written& entry : entries)
        added.push_back({entry.date, entry.time, entry.text.toUtf8()});
    return added;
}
} // namespace DiaryEntries

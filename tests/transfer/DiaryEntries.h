// SPDX-License-Identifier: GPL-3.0-or-later
// A diary's entries as a test compares them, and entries written to a diary in one step.
#pragma once

#include "DiaryDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DiaryEntries {
struct Written {
    QString date;
    QString time;
    QString text;
};

// Every entry, oldest first, as the main screen shows it; an entry that does not open shows as "(açılmadı)".
QStringList shown(const DiaryDatabase& database, const DiaryKey& key);
// The same for entries not yet written.
QStringList shown(const QList<Written>& entries);
// Writes `entries` in their order.
void write(const DiaryDatabase& database, const DiaryKey& key, const QList<Written>& entries);
// Entries to add with DiaryDatabase::addEntries.
std::vector<NewEntry> toAdd(const QList<Written>& entries);
} // namespace DiaryEntries

// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryEditing.h"

#include "EntryHistory.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "SyncSettings.h"

#include <algorithm>

QString EntryEditing::editingLine(const EntryOnScreen& entry) {
    return QStringLiteral("Düzenlenen kayıt: %1 — %2 %3").arg(entry.number).arg(entry.date, entry.time);
}

EntryEditing::Typed EntryEditing::typedIntoShown(const QString& shown, int headerLength, const QString& typed,
                                                 int caret) {
    const int shorter = int(std::min(shown.size(), typed.size()));
    int prefix = 0;
    while (prefix < shorter && shown[prefix] == typed[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < shorter - prefix && shown[shown.size() - 1 - suffix] == typed[typed.size() - 1 - suffix])
        ++suffix;
    const int bodyLength = int(shown.size()) - headerLength;
    const QString inserted = typed.mid(prefix, typed.size() - suffix - prefix);
    // The entry's text before the change, and after it; the header's characters on either side are left out.
    const QString before = shown.mid(headerLength, std::max(0, prefix - headerLength));
    const QString after = shown.right(std::min(suffix, bodyLength));
    const int textLength = int(before.size() + inserted.size() + after.size());
    const int place = caret - prefix + int(before.size());
    return {before + inserted + after, std::clamp(place, 0, textLength)};
}

QString EntryEditing::computerName(const DiaryDatabase& database, const DiaryKey& key) {
    const SyncSettings settings = SyncSettings::read(database, key);
    return settings.isOn() ? settings.name : SyncSettings::defaultName();
}

EntryEditing::Saved EntryEditing::save(const DiaryDatabase& database, const DiaryKey& key, qint64 number,
                                       const QString& date, const QString& time, const QString& text,
                                       const QDateTime& now) {
    const QString computer = computerName(database, key);
    try {
        EntryHistory(database.path()).edit(key, number, date, time, text, computer, now);
        return Saved::Replaced;
    } catch (const Failure& failure) {
        if (failure.number() != FailureNumber::kNoEntryNumber)
            throw;
    }
    database.addEntry(date, time, key, text);
    return Saved::AddedAsNew;
}

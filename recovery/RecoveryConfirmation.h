// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the user has confirmed keeping the diary's recovery key, and the notices line's daily reminder until then.
// Both are sealed settings: whoever can write the file cannot silence the reminder.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

class DiaryKey;

namespace RecoveryConfirmation {
// The reminder, naming the command that makes a key.
QString reminder();
// The line that takes the reminder's place once a key is confirmed.
QString confirmedNotice();
// Notes that the user confirmed the recovery key the diary at `diaryPath` holds now; a key made later is unconfirmed
// again.
void keep(const QString& diaryPath, const DiaryKey& key);
// Whether the diary's current recovery key was confirmed; false for a diary without one.
bool isConfirmed(const QString& diaryPath, const DiaryKey& key);
// The reminder when it is due on `today`: the diary has no confirmed key and the reminder was not given on that day
// yet. Once given it is noted, so that it comes once a day.
std::optional<QString> dueReminder(const QString& diaryPath, const DiaryKey& key, const QDate& today);
} // namespace RecoveryConfirmation

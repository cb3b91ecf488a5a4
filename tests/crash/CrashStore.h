// SPDX-License-Identifier: GPL-3.0-or-later
// The few calls into the store and the vault whose shape follows their interfaces. The explorer's child and its
// checks reach the store's sealing and saving only through these, so a change of those interfaces is one line here.
#pragma once

#include "DiaryDatabase.h"
#include "Vault.h"

namespace CrashStore {
// A diary key as the child's arguments carry it, in hex, and back; a text of another length throws
// std::invalid_argument.
QString hexOf(const DiaryKey& key);
DiaryKeyPtr keyFromHex(const QString& hex);
// A password record at the lowest cost the vault accepts, so the checks spend little time deriving keys.
QByteArray passwordRecord(const QString& password, const DiaryKey& key);
// Saves an entry as the main screen does; returns its number.
qint64 saveEntry(const DiaryDatabase& database, const DiaryKey& key, const QString& date, const QString& time,
                 const QString& text);
// The sealed text of an entry that will have `number`, `date` and `time`.
QByteArray sealEntry(const DiaryKey& key, qint64 number, const QString& date, const QString& time, const QString& text);
// Opens a stored entry's text; a text that does not open with `key` throws a Failure.
QString openEntry(const DiaryKey& key, const Entry& entry);
// Opens a sealed draft's text; one that does not open with `key` throws a Failure.
QString openDraft(const DiaryKey& key, const QByteArray& sealed);
// Changes the password as the store does, to a record at the lowest cost; returns the new key.
DiaryKeyPtr changeKey(const DiaryDatabase& database, const DiaryKey& oldKey, const QString& newPassword);
// Changes the password as the password change screen does: a new diary key, every entry sealed anew under it and a
// new record, in one transaction. A wrong old password throws a Failure.
void changePassword(const DiaryDatabase& database, const QString& oldPassword, const QString& newPassword);
} // namespace CrashStore

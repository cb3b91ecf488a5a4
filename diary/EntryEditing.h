// SPDX-License-Identifier: GPL-3.0-or-later
// Editing a stored entry on the main screen: the entry being edited, what typing into a shown entry makes of it, and
// saving the edit into the entry's row with the version it replaces kept in the entry's history.
#pragma once

#include "DiaryDatabase.h"
#include "Vault.h"

#include <QDateTime>
#include <QString>

// The entry the main screen shows or edits, as it was read: its number, date, time and text.
struct EntryOnScreen {
    qint64 number = 0;
    QString date;
    QString time;
    QString text;
};

namespace EntryEditing {
// Asked before an edit that is not saved gives way to another entry or to the end of the program.
inline const QString kKeepUnsavedEdit =
    QStringLiteral("Düzenlediğiniz kayıt kaydedilmedi. Değişiklik taslak olarak saklansın mı?");

// The line under the status line while `entry` is edited.
QString editingLine(const EntryOnScreen& entry);

// What typing made of an entry shown under its header line: the entry's text alone with the typed change in it, and
// the caret's place there.
struct Typed {
    QString text;
    int caret = 0;
};
// `shown` is the text area's text before the change, its first `headerLength` characters the header; `typed` the
// text after it, with the caret at `caret`. A change that reached into the header keeps what was typed and drops the
// rest of the header.
Typed typedIntoShown(const QString& shown, int headerLength, const QString& typed, int caret);

// The name this computer goes by in an entry's history: the installation's name while sync is on, else the host's.
QString computerName(const DiaryDatabase& database, const DiaryKey& key);

enum class Saved { Replaced, AddedAsNew };
// Replaces the text, date and time of the entry numbered `number`, the version it replaces kept in its history as
// replaced at `now`. When
// the entry was deleted meanwhile (on another computer) the words are added as a new entry instead and nothing is
// lost. A store failure throws, with nothing changed.
Saved save(const DiaryDatabase& database, const DiaryKey& key, qint64 number, const QString& date, const QString& time,
           const QString& text, const QDateTime& now);
} // namespace EntryEditing

// SPDX-License-Identifier: GPL-3.0-or-later
// The draft: the text of an entry being written and not yet saved, sealed with the diary key inside DATA.MDB, so
// that a crash, a kill or a power cut loses no more than the last few seconds of typing. The draft of an edit also
// names the entry it changes and the date and time the edit gives it, so that it comes back as that edit.
#pragma once

#include "DiaryDatabase.h"
#include "Vault.h"

#include <QString>
#include <optional>

// The entry an unsaved edit changes, and the date and time the edit gives it.
struct DraftEdit {
    qint64 number = 0;
    QString date;
    QString time;

    friend bool operator==(const DraftEdit&, const DraftEdit&) = default;
};

struct Draft {
    QString text;
    // Nothing for a new entry.
    std::optional<DraftEdit> edit;

    friend bool operator==(const Draft&, const Draft&) = default;
};

namespace DiaryDraft {
// Seals `draft` with `key` and stores it as the diary's one draft, in place of any earlier one.
void write(const DiaryDatabase& database, const DiaryKey& key, const Draft& draft);
// The same for the draft of a new entry.
void write(const DiaryDatabase& database, const DiaryKey& key, const QString& text);
// The same in two steps, for a draft that must outlive a failed write: sealed, it waits in memory without the key.
QByteArray seal(const DiaryKey& key, const Draft& draft);
void writeSealed(const DiaryDatabase& database, const QByteArray& sealed);
// A sealed draft; one that does not open with `key` throws.
Draft openDraft(const DiaryKey& key, const QByteArray& sealed);
// Its text alone.
QString open(const DiaryKey& key, const QByteArray& sealed);
// The stored draft; nothing when the diary holds none. A draft that does not open with `key` throws; one sealed in
// the older form is sealed again in the current one.
std::optional<Draft> readDraft(const DiaryDatabase& database, const DiaryKey& key);
// Its text alone.
std::optional<QString> read(const DiaryDatabase& database, const DiaryKey& key);
void remove(const DiaryDatabase& database);
} // namespace DiaryDraft

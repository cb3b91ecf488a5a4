// SPDX-License-Identifier: GPL-3.0-or-later
// The history of edited entries: every version an edit replaced, sealed in GECMIS, and the id, counter and parents of
// each edited entry's current version in SURUM.
#pragma once

#include "SqliteConnection.h"
#include "Vault.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct EntryVersion {
    // 16 bytes; the first version of an entry, never edited, has 16 zero bytes.
    QByteArray id;
    quint64 counter = 0;
    // The ids of the versions it replaced, 16 bytes each.
    QByteArray replaces;
    QString date, time, text;
    // When it was replaced (dd.MM.yyyy HH:mm:ss) and on which computer.
    QString replacedAt;
    QString computer;
    // Made at the same time on another computer, and not chosen as the current one.
    bool concurrent = false;
    qint64 sequence = 0;
};

struct EditResult {
    QByteArray id;
    quint64 counter = 0;
};

class EntryHistory final {
public:
    explicit EntryHistory(QString diaryPath);

    // The earlier versions of `entry`, the newest first.
    std::vector<EntryVersion> versions(const DiaryKey& key, qint64 entry) const;
    qint64 countVersions(qint64 entry) const;
    // Replaces the entry's text, date and time in one transaction, the version it replaces kept in its history. An
    // entry that no longer exists throws a Failure numbered kNoEntryNumber.
    EditResult edit(const DiaryKey& key, qint64 entry, const QString& date, const QString& time, const QString& text,
                    const QString& computer) const;

private:
    QString path_;
};

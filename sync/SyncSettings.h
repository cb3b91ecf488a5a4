// SPDX-License-Identifier: GPL-3.0-or-later
// The sync settings of a diary, sealed in its AYAR table like every setting: the folder it syncs through (none while
// sync is off) and the name this computer goes by for the others.
#pragma once

#include "DiaryDatabase.h"

#include <QString>
#include <QStringList>

struct SyncSettings {
    QString folder;
    QString name;

    bool isOn() const { return !folder.isEmpty(); }

    // The settings kept in the diary. The name is the host name until one is kept; a setting that does not open with
    // `key` keeps its default and is named in `unopened`.
    static SyncSettings read(const DiaryDatabase& database, const DiaryKey& key, QStringList* unopened = nullptr);
    // Keeps the folder and the name in one transaction: a power cut leaves both new or both old.
    void write(const DiaryDatabase& database, const DiaryKey& key) const;
    // write inside a transaction the caller holds on `connection` (a join keeps its folder with the joined key).
    void write(const SqliteConnection& connection, const DiaryKey& key) const;
    static QString defaultName();
};

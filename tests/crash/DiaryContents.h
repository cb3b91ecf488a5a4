// SPDX-License-Identifier: GPL-3.0-or-later
// What a program folder holds, read the way the program reads it, and the invariants every crash state must keep.
#pragma once

#include "Vault.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>

struct EntryText {
    QString date;
    QString time;
    QString text;

    bool operator==(const EntryText&) const = default;
};

struct DiaryContents {
    QString password;                    // the one candidate password that opens the diary
    std::map<qint64, EntryText> entries; // every entry by number, its text opened with that password's key
    QStringList stamps;                  // YEDEK, in the order the rows were added
    std::optional<QByteArray> backup;    // data.zrv, nothing when there is none
    std::optional<QString> draft;        // the unsaved draft, opened with that key
    std::map<QString, QString> settings; // every setting of AYAR by name, opened with that key

    bool operator==(const DiaryContents&) const = default;
    // What differs from `expected`, one item per part: password, entries, stamps, data.zrv, draft, settings.
    QStringList differencesFrom(const DiaryContents& expected) const;
    QString summary() const;
};

class DiaryReader final {
public:
    explicit DiaryReader(QStringList passwords);

    // Opens DATA.MDB in `folder` as the program does (SQLite rolls a hot journal back), then checks that it passes
    // the integrity check and has its three tables, that exactly one of the passwords opens its record, and that every
    // entry, the draft and every setting open with the key that password gives. A broken invariant throws
    // std::runtime_error saying which.
    DiaryContents read(const QString& folder);

private:
    DiaryKeyPtr keyFor(const QByteArray& record, const QString& password);

    QStringList passwords_;
    // Key derivation is slow on purpose; a record and a password give the same answer every time.
    std::map<std::pair<QByteArray, QString>, DiaryKeyPtr> keys_;
};

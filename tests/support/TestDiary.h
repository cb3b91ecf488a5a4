// SPDX-License-Identifier: GPL-3.0-or-later
// A program folder in a temporary directory, with a fresh DATA.MDB made from the shipped schema.
#pragma once

#include "DiaryDatabase.h"
#include "Vault.h"

#include <QTemporaryDir>

class TestDiary final {
public:
    // With `withDatabase` false the folder holds no DATA.MDB.
    explicit TestDiary(bool withDatabase = true);

    QString folder() const { return dir_.path(); }
    QString databasePath() const;
    DiaryDatabase database() const { return DiaryDatabase(databasePath()); }

    // Stores a password record for `password` and returns the diary key it seals.
    DiaryKeyPtr setPassword(const QString& password);

    // A password row that opens nothing, for screens that only look whether there is one.
    void addPlaceholderPassword() const;
    // That password row and one backup stamp, so that every table holds something to be seen kept.
    void addPlaceholderRows() const;
    // Adds an entry row with `value` as its stored text, as it is, behind the vault's back; returns its number.
    static qint64 insertRawEntry(const QString& path, const QString& date, const QString& time,
                                 const QByteArray& value);

    // Runs a statement straight on the file, as a test's own look behind the store.
    void execute(const QString& sql) const { executeAt(databasePath(), sql); }
    static void executeAt(const QString& path, const QString& sql);
    qint64 count(const QString& table) const;
    // The rows of Admin, HAYAT and YEDEK.
    QList<qint64> tableCounts() const;
    QByteArray fileBytes() const;

    // Lays a new empty diary database at `path`.
    static void createDatabase(const QString& path);

private:
    QTemporaryDir dir_;
};

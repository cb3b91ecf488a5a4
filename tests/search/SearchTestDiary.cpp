// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchTestDiary.h"

#include "SqliteConnection.h"

#include <QDate>

qint64 SearchTestDiary::addEntries(const QString& path, const DiaryKey& key, int count,
                                   const std::function<QString(int)>& textOf) {
    SqliteConnection connection(path);
    SqliteTransaction transaction(connection);
    SqliteStatement next(connection, "SELECT coalesce(max(SAY), 0) + 1 FROM HAYAT");
    next.step();
    const qint64 first = next.integer(0);
    SqliteStatement insert(connection, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < count; ++i) {
        const EntryPlace place{first + i, QDate(2000, 1, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")),
                               QStringLiteral("12:00:00")};
        insert.reset();
        insert.bind(1, place.number);
        insert.bind(2, place.date);
        insert.bind(3, place.time);
        insert.bind(4, Vault::Kodla(key, textOf(i), place));
        insert.run();
    }
    transaction.commit();
    return first;
}

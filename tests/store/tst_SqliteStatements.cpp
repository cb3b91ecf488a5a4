// SPDX-License-Identifier: GPL-3.0-or-later
// A connection takes up again the statements it prepared: one of the same text starts without the values bound
// before and without a row read half-way, follows the tables as they are now, and two alive at once are two.
#include "SqliteConnection.h"
#include "TestDiary.h"

#include <QtTest>

class TestSqliteStatements final : public QObject {
    Q_OBJECT
private slots:
    void statementOfTheSameText_startsAfresh() {
        const TestDiary diary;
        const SqliteConnection connection(diary.databasePath());
        SqliteStatement(connection, "CREATE TABLE T (A INTEGER)").run();
        {
            SqliteStatement insert(connection, "INSERT INTO T (A) VALUES (?)");
            for (const qint64 value : {1, 2, 3}) {
                insert.reset();
                insert.bind(1, value);
                insert.run();
            }
        }
        {
            SqliteStatement first(connection, "SELECT A FROM T ORDER BY A");
            QVERIFY(first.step());
            QCOMPARE(first.integer(0), 1); // left after its first row
        }
        SqliteStatement again(connection, "SELECT A FROM T ORDER BY A");
        QVERIFY(again.step());
        QCOMPARE(again.integer(0), 1);
        {
            SqliteStatement bound(connection, "SELECT ?");
            bound.bind(1, qint64(7));
            QVERIFY(bound.step());
        }
        SqliteStatement unbound(connection, "SELECT ?");
        QVERIFY(unbound.step());
        QVERIFY(unbound.isNull(0));
    }

    void keptStatement_followsTheTablesAsTheyAreNow() {
        const TestDiary diary;
        const SqliteConnection connection(diary.databasePath());
        SqliteStatement(connection, "CREATE TABLE T (A INTEGER)").run();
        { SqliteStatement(connection, "SELECT * FROM T").run(); }
        SqliteStatement(connection, "DROP TABLE T").run();
        SqliteStatement(connection, "CREATE TABLE T (A INTEGER, B TEXT)").run();
        SqliteStatement(connection, "INSERT INTO T VALUES (1, 'iki')").run();
        SqliteStatement all(connection, "SELECT * FROM T");
        QVERIFY(all.step());
        QCOMPARE(all.text(1), QStringLiteral("iki"));
    }

    void twoAliveAtOnce_areTwo() {
        const TestDiary diary;
        const SqliteConnection connection(diary.databasePath());
        SqliteStatement outer(connection, "SELECT 1 UNION ALL SELECT 2");
        SqliteStatement inner(connection, "SELECT 1 UNION ALL SELECT 2");
        QVERIFY(outer.step());
        QVERIFY(inner.step());
        QVERIFY(inner.step());
        QVERIFY(outer.step());
        QCOMPARE(outer.integer(0), 2);
        QVERIFY(!inner.step());
    }
};

QTEST_GUILESS_MAIN(TestSqliteStatements)
#include "tst_SqliteStatements.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The place of a diary: the same machine and folders give the same digest, any other part another one.
#include "SyncPlace.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSyncPlace final : public QObject {
    Q_OBJECT
private slots:
    void place_changesWithEachPart_data() {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("same");
        const QString b = QStringLiteral("/a/b");
        const QString p = QStringLiteral("/p");
        QTest::newRow("same parts") << QByteArray("m1") << QStringLiteral("ev") << b << p << true;
        QTest::newRow("another machine") << QByteArray("m2") << QStringLiteral("ev") << b << p << false;
        QTest::newRow("another host name") << QByteArray("m1") << QStringLiteral("iş") << b << p << false;
        QTest::newRow("another folder") << QByteArray("m1") << QStringLiteral("ev") << QStringLiteral("/a/c") << p
                                        << false;
        QTest::newRow("another program folder")
            << QByteArray("m1") << QStringLiteral("ev") << b << QStringLiteral("/q") << false;
        // Parts never run together: a letter moved from one part to the next gives another place.
        QTest::newRow("shifted boundary") << QByteArray("m1e") << QStringLiteral("v") << b << p << false;
    }

    void place_changesWithEachPart() {
        QFETCH(QByteArray, machine);
        QFETCH(QString, host);
        QFETCH(QString, folder);
        QFETCH(QString, program);
        QFETCH(bool, same);
        const QByteArray reference =
            SyncPlace::of(QByteArray("m1"), QStringLiteral("ev"), QStringLiteral("/a/b"), QStringLiteral("/p"));
        QCOMPARE(reference.size(), 32);
        QCOMPARE(SyncPlace::of(machine, host, folder, program) == reference, same);
    }

    // A folder reached through a link is the same place; another folder is another.
    void folder_isTakenByItsCanonicalPath() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("sync")));
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("other")));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("sync")), root.filePath(QStringLiteral("link"))));
        const QString program = root.path();
        QCOMPARE(SyncPlace::of(root.filePath(QStringLiteral("link")), program),
                 SyncPlace::of(root.filePath(QStringLiteral("sync")), program));
        QVERIFY(SyncPlace::of(root.filePath(QStringLiteral("other")), program) !=
                SyncPlace::of(root.filePath(QStringLiteral("sync")), program));
    }
};

QTEST_MAIN(TestSyncPlace)
#include "tst_SyncPlace.moc"

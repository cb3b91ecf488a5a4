// SPDX-License-Identifier: GPL-3.0-or-later
// The word about old copies counts from the newest copy not dated ahead of the clock: one login with the clock set
// years ahead would otherwise keep it silent for years.
#include "BackupCopies.h"
#include "BackupWarnings.h"

#include <QtTest>

namespace {
const QDateTime kNow(QDate(2027, 1, 4), QTime(20, 0));
const QDateTime kAhead(QDate(2036, 5, 7), QTime(14, 5));
} // namespace

class TestBackupWarnings final : public QObject {
    Q_OBJECT
private slots:
    void oldCopies_data() {
        QTest::addColumn<QDateTime>("lastGood");
        QTest::addColumn<QList<QDateTime>>("written");
        QTest::addColumn<QString>("expected");
        const QString tenDays = QStringLiteral("Son iyi yedek 10 gün önce alındı.");
        QTest::newRow("ten days old") << kNow.addDays(-10) << QList<QDateTime>{} << tenDays;
        QTest::newRow("three days old") << kNow.addDays(-3) << QList<QDateTime>{} << QString();
        QTest::newRow("dated years ahead: the newest copy before counts")
            << kAhead << QList<QDateTime>{kNow.addDays(-10), kNow.addDays(-20), kAhead} << tenDays;
        QTest::newRow("dated years ahead, and a copy three days old")
            << kAhead << QList<QDateTime>{kNow.addDays(-3), kAhead} << QString();
        QTest::newRow("dated years ahead, no copy before") << kAhead << QList<QDateTime>{kAhead} << QString();
        QTest::newRow("half a day ahead: a clock a little off, a fresh copy")
            << kNow.addSecs(12 * 3600) << QList<QDateTime>{kNow.addDays(-10)} << QString();
    }

    void oldCopies() {
        QFETCH(QDateTime, lastGood);
        QFETCH(QList<QDateTime>, written);
        QFETCH(QString, expected);
        AutoBackupSettings settings;
        settings.on = true;
        settings.folder = QStringLiteral("/media/usb");
        settings.lastGoodCopy = lastGood;
        for (const QDateTime& moment : written)
            settings.written << BackupCopies::nameFor(moment);
        const std::optional<QString> warning = BackupWarnings::warning(settings, {}, kNow);
        QCOMPARE(warning.value_or(QString()), expected);
    }
};

QTEST_APPLESS_MAIN(TestBackupWarnings)
#include "tst_BackupWarnings.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The date a plain text file brings in: its file time when that is a likely one, else the moment of the import, and
// always of the shapes a save gives.
#include "DiaryImport.h"
#include "EntryShapes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 11, 12));

QDateTime at(int year, int month, int day, int hour = 12) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// Memory file systems keep any file time; a disk's may clamp one far off to the nearest it can hold.
QString roomyTemporaryFolder() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}
} // namespace

class PlainTextImportDateTest final : public QObject {
    Q_OBJECT

private slots:
    void fileTime_isTheDateOnlyFrom1900To2100_data() {
        QTest::addColumn<QDateTime>("changed");
        QTest::addColumn<bool>("kept");
        QTest::newRow("year 10000") << at(10000, 1, 1) << false;
        QTest::newRow("1850") << at(1850, 6, 1) << false;
        QTest::newRow("last moment of 1899") << QDateTime(QDate(1899, 12, 31), QTime(23, 59, 59)) << false;
        QTest::newRow("first moment of 1900") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << true;
        QTest::newRow("2006") << at(2006, 5, 7) << true;
        QTest::newRow("last moment of 2100") << QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59)) << true;
        QTest::newRow("2101") << at(2101, 1, 1, 0) << false;
        QTest::newRow("none") << QDateTime() << false;
    }
    void fileTime_isTheDateOnlyFrom1900To2100() {
        QFETCH(QDateTime, changed);
        QFETCH(bool, kept);
        QCOMPARE(DiaryImport::plainTextMoment(changed, kNow), kept ? changed : kNow);
    }

    void plainTextFile_ofAFarFileTime_isDatedNow_inTheSavedShapes_data() {
        QTest::addColumn<QDateTime>("fileTime");
        QTest::addColumn<QString>("date");
        QTest::newRow("year 10000") << at(10000, 1, 1) << QStringLiteral("14.12.2026");
        QTest::newRow("1850") << at(1850, 6, 1) << QStringLiteral("14.12.2026");
        QTest::newRow("2150") << at(2150, 3, 4) << QStringLiteral("14.12.2026");
        QTest::newRow("2006") << at(2006, 5, 7) << QStringLiteral("07.05.2006");
    }
    void plainTextFile_ofAFarFileTime_isDatedNow_inTheSavedShapes() {
        QFETCH(QDateTime, fileTime);
        QFETCH(QString, date);
        QTemporaryDir folder(roomyTemporaryFolder() + QStringLiteral("/tarih-XXXXXX"));
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("not.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Eski bir not.\n");
        QVERIFY(file.flush()); // else the write at closing sets the time again
        QVERIFY(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
        file.close();
        if (QFileInfo(path).lastModified() != fileTime)
            QSKIP("This file system does not keep such a file time.");
        const ImportedEntries imported = DiaryImport::read(path, kNow);
        QCOMPARE(imported.entries().size(), std::size_t(1));
        const NewEntry& entry = imported.entries().front();
        QCOMPARE(entry.date, date);
        QVERIFY(EntryShapes::isDateShape(entry.date));
        QVERIFY(EntryShapes::isTimeShape(entry.time));
        QCOMPARE(entry.text, QByteArray("Eski bir not.\n"));
    }
};

QTEST_GUILESS_MAIN(PlainTextImportDateTest)
#include "tst_PlainTextImportDate.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic copies: named by their minute, checked before they count, let go by the keeping rules and never
// when they are not the program's; a failed copy changes nothing; the warnings; the settings sealed in the diary.
#include "AutoBackupCopy.h"
#include "AutoBackupSettings.h"
#include "BackupCopies.h"
#include "BackupTestFiles.h"
#include "BackupWarnings.h"
#include "DiaryFiles.h"
#include "DiarySettings.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "TestDiary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <set>
#include <sys/resource.h>
#include <thread>

namespace {
const QString kPassword = QStringLiteral("gizli");
const QDateTime kNow(QDate(2026, 12, 13), QTime(18, 5));

// A diary with a few Turkish entries and its key, and an empty backup folder.
struct Desk {
    Desk() {
        key = diary.setPassword(kPassword);
        for (int i = 1; i <= 3; ++i)
            diary.database().addEntry(QStringLiteral("0%1.05.2006").arg(i), QStringLiteral("14:05:09"), *key,
                                      QStringLiteral("Sevgili günlük, %1. gün: ılık bir rüzgâr").arg(i));
    }
    // A copy at `at`; the copies this desk took before count as the diary's own.
    TakenCopy take(const QDateTime& at, const KeepPolicy& keep = {}) {
        TakenCopy taken = AutoBackupCopy::take({diary.folder(), backups.path(), at, keep, written}, *key);
        written << QFileInfo(taken.path).fileName();
        return taken;
    }
    QStringList names() const { return BackupTestFiles::names(backups.path()); }

    TestDiary diary;
    DiaryKeyPtr key;
    QTemporaryDir backups;
    QStringList written;
};

// Past the limit a write fails with EFBIG, as on a full disk; the limit goes with the object.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit limited{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

private:
    rlimit before_{};
};

QList<QDate> keptDays(const std::vector<QDateTime>& kept) {
    QList<QDate> days;
    for (const QDateTime& moment : kept)
        days << moment.date();
    std::sort(days.begin(), days.end());
    return days;
}
} // namespace

class TestAutoBackupCopy final : public QObject {
    Q_OBJECT
private slots:
    void names_onlyTheProgramsOwnAreCopies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("a copy") << "Türvük-2026-12-13-1805.zrv" << kNow;
        QTest::newRow("month 13") << "Türvük-2026-13-13-1805.zrv" << QDateTime();
        QTest::newRow("31 April") << "Türvük-2026-04-31-1805.zrv" << QDateTime();
        QTest::newRow("no minutes") << "Türvük-2026-12-13-18.zrv" << QDateTime();
        QTest::newRow("another ending") << "Türvük-2026-12-13-1805.zrv.bak" << QDateTime();
        QTest::newRow("a temporary file") << "Türvük-2026-12-13-1805.zrv.tmp-a1B2c3" << QDateTime();
        QTest::newRow("without Turkish letters") << "Turvuk-2026-12-13-1805.zrv" << QDateTime();
        QTest::newRow("the manual backup") << "data.zrv" << QDateTime();
    }
    void names_onlyTheProgramsOwnAreCopies() {
        QFETCH(QString, name);
        QFETCH(QDateTime, moment);
        QCOMPARE(BackupCopies::momentOf(name).value_or(QDateTime()), moment);
        if (moment.isValid())
            QCOMPARE(BackupCopies::nameFor(moment), name);
    }

    // A copy a day for a year, the keeping rules applied after each as the program does: the last 7 days that have
    // a copy, the newest of the last 4 weeks and of the last 12 months, whatever gaps the computer was off for.
    void rotation_overAYearOfDailyCopies_data() {
        QTest::addColumn<QList<QDate>>("off");
        QTest::addColumn<QList<QDate>>("kept");
        const auto days = [](int month, int first, int last) {
            QList<QDate> list;
            for (int day = first; day <= last; ++day)
                list << QDate(2026, month, day);
            return list;
        };
        const QList<QDate> months{QDate(2026, 1, 31), QDate(2026, 2, 28),  QDate(2026, 3, 31), QDate(2026, 4, 30),
                                  QDate(2026, 5, 31), QDate(2026, 6, 30),  QDate(2026, 7, 31), QDate(2026, 8, 31),
                                  QDate(2026, 9, 30), QDate(2026, 10, 31), QDate(2026, 11, 30)};
        QTest::newRow("every day") << QList<QDate>()
                                   << months + QList<QDate>{QDate(2026, 12, 13), QDate(2026, 12, 20)} +
                                          days(12, 25, 31);
        // The empty week of 21 to 27 December does not count: the fourth week kept is the one of 6 December.
        QTest::newRow("off 20 to 28 December")
            << days(12, 20, 28)
            << months + QList<QDate>{QDate(2026, 12, 6), QDate(2026, 12, 13)} + days(12, 16, 19) + days(12, 29, 31);
        QTest::newRow("off all of March")
            << days(3, 1, 31)
            << QList<QDate>{QDate(2026, 1, 31),  QDate(2026, 2, 28),  QDate(2026, 4, 30),  QDate(2026, 5, 31),
                            QDate(2026, 6, 30),  QDate(2026, 7, 31),  QDate(2026, 8, 31),  QDate(2026, 9, 30),
                            QDate(2026, 10, 31), QDate(2026, 11, 30), QDate(2026, 12, 13), QDate(2026, 12, 20)} +
                   days(12, 25, 31);
    }
    void rotation_overAYearOfDailyCopies() {
        QFETCH(QList<QDate>, off);
        QFETCH(QList<QDate>, kept);
        std::vector<QDateTime> copies;
        for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
            if (off.contains(day))
                continue;
            copies.emplace_back(day, QTime(18, 5));
            const std::vector<QDateTime> removed = BackupRotation::toRemove(copies, {});
            QVERIFY(!removed.empty() || copies.size() <= 7 + 4 + 12);
            QVERIFY(std::find(removed.begin(), removed.end(), copies.back()) == removed.end());
            std::erase_if(copies, [&](const QDateTime& c) { return std::count(removed.begin(), removed.end(), c); });
        }
        std::sort(kept.begin(), kept.end());
        QCOMPARE(keptDays(copies), kept);
    }

    void copy_isCheckedNamedOwnerOnly_andLetsOlderCopiesGo() {
        Desk desk;
        const TakenCopy first = desk.take(kNow.addDays(-1));
        QCOMPARE(first.entries, 3);
        QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("Türvük-2026-12-12-1805.zrv"));
        QCOMPARE(QFile::permissions(first.path),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        BackupTestFiles::write(desk.backups.filePath(QStringLiteral("Türvük-notlar.txt")), "benim");
        BackupTestFiles::write(desk.backups.filePath(QStringLiteral("Türvük-2026-01-01-0000.zrv.eski")), "benim");
        // Another diary backing up into the same folder writes names of the same shape: they are not this one's.
        QVERIFY(QFile::copy(first.path, desk.backups.filePath(QStringLiteral("Türvük-2026-01-01-0000.zrv"))));

        const TakenCopy second = desk.take(kNow, {1, 0, 0});
        QCOMPARE(second.removed, QStringList{QStringLiteral("Türvük-2026-12-12-1805.zrv")});
        QCOMPARE(desk.names(),
                 (QStringList{QStringLiteral("Türvük-2026-01-01-0000.zrv"),
                              QStringLiteral("Türvük-2026-01-01-0000.zrv.eski"),
                              QStringLiteral("Türvük-2026-12-13-1805.zrv"), QStringLiteral("Türvük-notlar.txt")}));
        QCOMPARE(AutoBackupCopy::inspect(second.path).entries, 3);
        QVERIFY(AutoBackupCopy::inspect(second.path).damage.isEmpty());
        QVERIFY(DiaryFiles::copyOpensWith(second.path, kPassword));
    }

    // A full backup drive: the copy fails part-way; the earlier copy, the diary and the folder stay as they were.
    void fullTarget_failsAndChangesNothing() {
        Desk desk;
        for (int i = 0; i < 200; ++i)
            desk.diary.database().addEntry(QStringLiteral("01.06.2006"), QStringLiteral("10:00:00"), *desk.key,
                                           QString(500, QChar(u'ş')));
        const TakenCopy earlier = desk.take(kNow.addDays(-1));
        const QByteArray earlierBytes = BackupTestFiles::read(earlier.path);
        const QByteArray diary = desk.diary.fileBytes();
        const QStringList names = desk.names();
        {
            const FileSizeLimit full(64 * 1024);
            EXPECT_FAILURE(FailureNumber::kSqliteWriteFailed, desk.take(kNow, {1, 0, 0}));
        }
        QCOMPARE(desk.names(), names);
        QCOMPARE(BackupTestFiles::read(earlier.path), earlierBytes);
        QCOMPARE(desk.diary.fileBytes(), diary);
    }

    // A copy in which an entry does not open with the key does not count: it goes, the earlier ones stay.
    void copyWithAnEntryThatDoesNotOpen_isRemovedAndReported() {
        Desk desk;
        const TakenCopy earlier = desk.take(kNow.addDays(-1));
        const qint64 foreign = desk.diary.database().addEntry(QStringLiteral("09.05.2006"), QStringLiteral("10:00:00"),
                                                              *DiaryKey::random(), "x");
        try {
            desk.take(kNow, {1, 0, 0});
            QFAIL("a copy whose entry does not open must not count");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), FailureNumber::kDamagedText);
            QVERIFY2(failure.description().contains(QString::number(foreign)), qPrintable(failure.description()));
        }
        QCOMPARE(desk.names(), QStringList{QFileInfo(earlier.path).fileName()});
    }

    // A copy damaged after it was taken is shown as damaged and cannot be restored; the diary stays as it was.
    void copyDamagedAfterwards_isShownDamaged_andNotRestored() {
        Desk desk;
        const TakenCopy copy = desk.take(kNow);
        QByteArray bytes = BackupTestFiles::read(copy.path);
        bytes.truncate(bytes.size() / 2);
        BackupTestFiles::write(copy.path, bytes);
        QVERIFY(!AutoBackupCopy::inspect(copy.path).damage.isEmpty());
        const QByteArray diary = desk.diary.fileBytes();
        QVERIFY_THROWS_EXCEPTION(Failure, DiaryFiles::restoreFrom(desk.diary.folder(), copy.path));
        QCOMPARE(desk.diary.fileBytes(), diary);
    }

    // Entries saved while a copy is taken: the copy is the diary of one moment, every entry in it opens.
    void copyWhileSavingInALoop_isConsistent() {
        Desk desk;
        for (int i = 0; i < 2000; ++i)
            desk.diary.database().addEntry(QStringLiteral("01.06.2006"), QStringLiteral("10:00:00"), *desk.key,
                                           QString(300, QChar(u'ğ')));
        std::atomic<bool> stop = false;
        std::atomic<int> saved = 0;
        std::thread saver([&] {
            while (!stop) {
                desk.diary.database().addEntry(QStringLiteral("02.06.2006"), QStringLiteral("11:00:00"), *desk.key,
                                               QStringLiteral("döngüde kaydedilen"));
                ++saved;
            }
        });
        const qint64 before = desk.diary.database().countEntries();
        TakenCopy copy;
        try {
            copy = desk.take(kNow);
        } catch (...) {
            stop = true;
            saver.join();
            throw;
        }
        stop = true;
        saver.join();
        QVERIFY(copy.entries >= before - saved && copy.entries <= 2003 + saved);
        QCOMPARE(AutoBackupCopy::inspect(copy.path).entries, copy.entries);
        qInfo("%d entries saved during the copy", int(saved));
    }

    void warnings_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<qint64>("entries");
        QTest::addColumn<int>("lastGoodDaysAgo");
        QTest::addColumn<int>("missingDays");
        QTest::addColumn<bool>("sameDisk");
        QTest::addColumn<QString>("told");
        const QString off = QStringLiteral("Otomatik yedekleme kapalı: günlüğünüzün başka bir yerde kopyası yok. "
                                           "Araçlar menüsündeki \"Otomatik yedekleme...\" ile açabilirsiniz.");
        QTest::newRow("off, 10 entries") << false << qint64(10) << -1 << -1 << false << QString();
        QTest::newRow("off, 11 entries") << false << qint64(11) << -1 << -1 << false << off;
        QTest::newRow("all well") << true << qint64(500) << 1 << -1 << false << QString();
        QTest::newRow("last good copy 6 days ago") << true << qint64(500) << 6 << -1 << false << QString();
        QTest::newRow("last good copy 8 days ago")
            << true << qint64(500) << 8 << -1 << false << QStringLiteral("Son iyi yedek 8 gün önce alındı.");
        QTest::newRow("drive unplugged 6 days") << true << qint64(500) << 6 << 6 << false << QString();
        QTest::newRow("drive unplugged 7 days") << true << qint64(500) << 8 << 7 << false
                                                << QStringLiteral("Yedek klasörü 7 gündür bulunamıyor: /media/usb");
        QTest::newRow("same disk") << true << qint64(500) << 1 << -1 << true
                                   << QStringLiteral(
                                          "Yedekleriniz günlükle aynı diskte: disk bozulursa ikisi birden gider");
    }
    void warnings() {
        QFETCH(bool, on);
        QFETCH(qint64, entries);
        QFETCH(int, lastGoodDaysAgo);
        QFETCH(int, missingDays);
        QFETCH(bool, sameDisk);
        QFETCH(QString, told);
        AutoBackupSettings settings;
        settings.on = on;
        settings.folder = QStringLiteral("/media/usb");
        if (lastGoodDaysAgo >= 0)
            settings.lastGoodCopy = kNow.addDays(-lastGoodDaysAgo);
        if (missingDays >= 0)
            settings.missingSince = kNow.date().addDays(-missingDays);
        const BackupPlace place{entries, missingDays >= 0, sameDisk};
        QCOMPARE(BackupWarnings::warning(settings, place, kNow).value_or(QString()), told);
    }

    void sameDisk_isToldByTheFileSystem() {
        const QTemporaryDir a;
        const QTemporaryDir b;
        QVERIFY(BackupWarnings::onSameDisk(a.path(), b.path()));
        QVERIFY(!BackupWarnings::onSameDisk(a.path(), QStringLiteral("/proc")));
        QVERIFY(!BackupWarnings::onSameDisk(a.path(), a.filePath(QStringLiteral("yok"))));
    }

    // The settings are sealed in the diary; one that does not open keeps its default and is named.
    void settings_areKept_andOneThatDoesNotOpenIsNamed() {
        Desk desk;
        AutoBackupSettings settings;
        settings.on = true;
        settings.folder = QStringLiteral("/media/Yedek Diski/günlük");
        settings.keep = {3, 2, 6};
        settings.lastGoodCopy = kNow;
        settings.lastWarned = kNow.date();
        settings.write(desk.diary.database(), *desk.key);
        AutoBackupSettings read = AutoBackupSettings::read(desk.diary.database(), *desk.key);
        QCOMPARE(read.on, true);
        QCOMPARE(read.folder, settings.folder);
        QCOMPARE(read.keep.months, 6);
        QCOMPARE(read.lastGoodCopy, settings.lastGoodCopy);
        QCOMPARE(read.lastWarned, settings.lastWarned);
        QCOMPARE(read.missingSince, std::nullopt);

        DiarySettings::write(desk.diary.database(), *DiaryKey::random(), QStringLiteral("OTOMATIK_YEDEK"), "1");
        QStringList unopened;
        read = AutoBackupSettings::read(desk.diary.database(), *desk.key, &unopened);
        QCOMPARE(read.on, false);
        QCOMPARE(unopened, QStringList{QStringLiteral("OTOMATIK_YEDEK")});
    }
};

QTEST_GUILESS_MAIN(TestAutoBackupCopy)
#include "tst_AutoBackupCopy.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryDates.h"
#include "DiaryText.h"

#include <QtTest>

// Checks that date and time texts are read strictly: a text gives a value only when it has the
// exact form and names a real day or time, and otherwise the result is empty. Each table test
// takes its rows from the slot of the same name ending in _data. An invalid day, time or moment in
// a row means that nothing may be read. The last test writes a moment as two texts and expects the
// same moment back.
class TestDiaryDates final : public QObject {
    Q_OBJECT
private slots:
    void dateText_namesADayOrNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day"); // invalid: the text names no day
        QTest::newRow("a day") << QStringLiteral("07.05.2006") << QDate(2006, 5, 7);
        QTest::newRow("last of April") << QStringLiteral("30.04.2026") << QDate(2026, 4, 30);
        // 2028 is divisible by four and has a 29 February; 2027 below is not, so the same day must
        // be refused there.
        QTest::newRow("leap day") << QStringLiteral("29.02.2028") << QDate(2028, 2, 29);
        QTest::newRow("first day of a year") << QStringLiteral("01.01.2000") << QDate(2000, 1, 1);
        // The form is right but April has 30 days. The reader must refuse it and not roll over to
        // 1 May.
        QTest::newRow("31 April") << QStringLiteral("31.04.2026") << QDate();
        QTest::newRow("29 February, no leap year") << QStringLiteral("29.02.2027") << QDate();
        QTest::newRow("day 0") << QStringLiteral("00.05.2006") << QDate();
        QTest::newRow("month 13") << QStringLiteral("07.13.2006") << QDate();
        QTest::newRow("word") << QStringLiteral("bugün") << QDate();
        QTest::newRow("empty") << QString() << QDate();
        // Blanks are not trimmed, wherever they stand.
        QTest::newRow("blank before") << QStringLiteral(" 07.05.2006") << QDate();
        QTest::newRow("blank after") << QStringLiteral("07.05.2006 ") << QDate();
        QTest::newRow("blank inside") << QStringLiteral("07. 05.2006") << QDate();
        // The widths are fixed at two, two and four digits, so this readable date is refused.
        QTest::newRow("one-digit day and month") << QStringLiteral("7.5.2006") << QDate();
        QTest::newRow("two-digit year") << QStringLiteral("07.05.06") << QDate();
        QTest::newRow("slashes") << QStringLiteral("07/05/2006") << QDate();
        QTest::newRow("year first") << QStringLiteral("2006.05.07") << QDate();
        QTest::newRow("with a time") << QStringLiteral("07.05.2006 14:05:09") << QDate();
        // These are decimal digits in Unicode too, but only 0 to 9 count.
        QTest::newRow("arabic-indic digits") << QStringLiteral("٠٧.٠٥.٢٠٠٦") << QDate();
    }
    void dateText_namesADayOrNothing() {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        const std::optional<QDate> read = DiaryDates::date(text);
        // Compared first, so the value is looked at only when there is one.
        QCOMPARE(read.has_value(), day.isValid());
        if (read)
            QCOMPARE(*read, day);
    }

    void timeText_namesATimeOrNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("clock"); // invalid: the text names no time
        QTest::newRow("a time") << QStringLiteral("14:05:09") << QTime(14, 5, 9);
        // QTime(0, 0, 0) is valid and differs from the invalid QTime(), so midnight must not be
        // taken for no time.
        QTest::newRow("midnight") << QStringLiteral("00:00:00") << QTime(0, 0, 0);
        QTest::newRow("last second") << QStringLiteral("23:59:59") << QTime(23, 59, 59);
        // The day ends at 23:59:59; 24:00:00 is not read as midnight of the next day.
        QTest::newRow("24 o'clock") << QStringLiteral("24:00:00") << QTime();
        QTest::newRow("minute 60") << QStringLiteral("12:60:00") << QTime();
        QTest::newRow("second 60") << QStringLiteral("12:00:60") << QTime();
        QTest::newRow("word") << QStringLiteral("öğlen") << QTime();
        QTest::newRow("empty") << QString() << QTime();
        QTest::newRow("blank before") << QStringLiteral(" 14:05:09") << QTime();
        QTest::newRow("blank after") << QStringLiteral("14:05:09 ") << QTime();
        QTest::newRow("no seconds") << QStringLiteral("14:05") << QTime();
        QTest::newRow("one-digit hour") << QStringLiteral("4:05:09") << QTime();
        QTest::newRow("dots") << QStringLiteral("14.05.09") << QTime();
        // A fraction is refused and not cut off.
        QTest::newRow("milliseconds") << QStringLiteral("14:05:09.500") << QTime();
    }
    void timeText_namesATimeOrNothing() {
        QFETCH(QString, text);
        QFETCH(QTime, clock);
        const std::optional<QTime> read = DiaryDates::time(text);
        QCOMPARE(read.has_value(), clock.isValid());
        if (read)
            QCOMPARE(*read, clock);
    }

    // One bad half is enough to refuse the whole: a real time does not rescue 31 April, nor a real
    // day the hour 24.
    void moment_needsBothTexts_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("moment"); // invalid: the texts name no moment
        QTest::newRow("both") << QStringLiteral("07.05.2006") << QStringLiteral("14:05:09")
                              << QDateTime(QDate(2006, 5, 7), QTime(14, 5, 9));
        QTest::newRow("no real day") << QStringLiteral("31.04.2026") << QStringLiteral("14:05:09") << QDateTime();
        QTest::newRow("no real time") << QStringLiteral("07.05.2006") << QStringLiteral("24:00:00") << QDateTime();
        // Both texts are good in themselves, so only their order makes this fail.
        QTest::newRow("swapped") << QStringLiteral("14:05:09") << QStringLiteral("07.05.2006") << QDateTime();
    }
    void moment_needsBothTexts() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDateTime, moment);
        const std::optional<QDateTime> read = DiaryDates::moment(date, time);
        QCOMPARE(read.has_value(), moment.isValid());
        if (read)
            QCOMPARE(*read, moment);
    }

    void writtenTexts_readBackAsTheSameMoment() {
        // Has no milliseconds, because the texts carry whole seconds and could not bring a
        // fraction back. The last day of a year also shows up any shift by a day.
        const QDateTime written(QDate(1999, 12, 31), QTime(23, 59, 58));
        QCOMPARE(DiaryDates::moment(DiaryText::date(written), DiaryText::time(written)), written);
    }
};

// Dates and texts need no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDiaryDates)
#include "tst_DiaryDates.moc"

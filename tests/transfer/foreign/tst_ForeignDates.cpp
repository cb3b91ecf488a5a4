// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and times read from their digits take exactly the texts Qt's format reader takes and writes back the same,
// and give the same day and time.
#include "ForeignDates.h"

#include <QtTest>

namespace {
// What Qt reads from `text` in `format` when writing it back gives `text` again; nothing otherwise.
template <class Value> std::optional<Value> readByQt(const QString& text, const QString& format) {
    const Value value = Value::fromString(text, format);
    if (!value.isValid() || value.toString(format) != text)
        return std::nullopt;
    return value;
}
} // namespace

class ForeignDatesTest final : public QObject {
    Q_OBJECT

private slots:
    void isoDay_takesWhatQtTakes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a day") << "2024-03-14" << true;
        QTest::newRow("leap day") << "2024-02-29" << true;
        QTest::newRow("first day") << "0001-01-01" << true;
        QTest::newRow("last day") << "9999-12-31" << true;
        QTest::newRow("year before 1") << "-0001-12-31" << true;
        QTest::newRow("no leap day") << "2023-02-29" << false;
        QTest::newRow("past the month") << "2024-02-30" << false;
        QTest::newRow("month 13") << "2024-13-01" << false;
        QTest::newRow("month 0") << "2024-00-10" << false;
        QTest::newRow("day 0") << "2024-01-00" << false;
        QTest::newRow("year 0") << "0000-01-01" << false;
        QTest::newRow("year -0") << "-0000-01-01" << false;
        QTest::newRow("one-digit fields") << "2024-2-3" << false;
        QTest::newRow("three-digit year") << "-001-01-01" << false;
        QTest::newRow("five-digit year") << "10000-01-01" << false;
        QTest::newRow("leading plus") << "+2024-01-01" << false;
        QTest::newRow("plus in a field") << "2024-01-+1" << false;
        QTest::newRow("blank before") << " 2024-01-01" << false;
        QTest::newRow("blank after") << "2024-01-01 " << false;
        QTest::newRow("blank in a field") << "2024- 1-01" << false;
        QTest::newRow("other separator") << "2024/01/01" << false;
        QTest::newRow("Arabic-Indic digits") << "٢٠٢٤-01-01" << false;
        QTest::newRow("fullwidth digits") << "２０２４-01-01" << false;
        QTest::newRow("the diary's own shape") << "14.03.2024" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isoDay_takesWhatQtTakes() {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        const std::optional<QDate> read = ForeignDates::isoDay(text);
        QCOMPARE(read, readByQt<QDate>(text, QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(read.has_value(), taken);
    }

    void clockTime_takesWhatQtTakes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("hours and minutes") << "07:05" << true;
        QTest::newRow("with seconds") << "07:05:09" << true;
        QTest::newRow("midnight") << "00:00" << true;
        QTest::newRow("last second") << "23:59:59" << true;
        QTest::newRow("hour 24") << "24:00" << false;
        QTest::newRow("minute 60") << "10:60" << false;
        QTest::newRow("second 60") << "10:00:60" << false;
        QTest::newRow("one-digit hour") << "7:05" << false;
        QTest::newRow("one-digit minute") << "07:5" << false;
        QTest::newRow("leading plus") << "+7:05" << false;
        QTest::newRow("negative hour") << "-1:05" << false;
        QTest::newRow("blank before") << " 07:05" << false;
        QTest::newRow("blank after") << "07:05 " << false;
        QTest::newRow("milliseconds") << "07:05:09.5" << false;
        QTest::newRow("dot for colon") << "07.05" << false;
        QTest::newRow("colon missing before seconds") << "07:05-09" << false;
        QTest::newRow("Arabic-Indic digits") << "٠٧:٠٥" << false;
        QTest::newRow("empty") << "" << false;
    }
    void clockTime_takesWhatQtTakes() {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        const std::optional<QTime> read = ForeignDates::clockTime(text);
        const QString format = text.size() == 8 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
        QCOMPARE(read, readByQt<QTime>(text, format));
        QCOMPARE(read.has_value(), taken);
    }

    void diaryTexts_areWhatQtWrites_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("first") << QDate(1, 1, 1) << QTime(0, 0);
        QTest::newRow("last") << QDate(9999, 12, 31) << QTime(23, 59, 59, 999);
        QTest::newRow("ordinary") << QDate(2024, 3, 14) << QTime(7, 5, 9);
        QTest::newRow("two-digit fields") << QDate(1987, 11, 28) << QTime(12, 34, 56);
    }
    void diaryTexts_areWhatQtWrites() {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QCOMPARE(ForeignDates::diaryDate(date), date.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(ForeignDates::diaryTime(time), time.toString(QStringLiteral("HH:mm:ss")));
    }
};

QTEST_GUILESS_MAIN(ForeignDatesTest)
#include "tst_ForeignDates.moc"

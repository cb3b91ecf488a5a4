// SPDX-License-Identifier: GPL-3.0-or-later
// The index of the years: days and dates that name none, the order on a day, tags, words per year and month, the
// longest run of days, the busiest weekday, "on this day" around 29 February, and adding and removing entries one by
// one giving the answers of an index built afresh.
#include "YearsIndex.h"

#include "TestRandom.h"

#include <QtTest>

namespace {
using Numbers = std::vector<qint64>;

QDate day(const char* text) {
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy"));
}

// An index of entries numbered from 1 on, one per date text, each with the text `text`.
YearsIndex indexOf(const QStringList& dates, const QString& text = QStringLiteral("söz")) {
    YearsIndex index;
    for (qsizetype i = 0; i < dates.size(); ++i)
        index.add(i + 1, dates[i], QStringLiteral("12:00:00"), text);
    return index;
}

QString describe(const std::vector<DayEntries>& days) {
    QStringList shown;
    for (const DayEntries& day : days) {
        QStringList numbers;
        for (qint64 number : day.entries)
            numbers << QString::number(number);
        shown << day.day.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(':') + numbers.join(QLatin1Char(','));
    }
    return shown.join(QLatin1Char(' '));
}

// Every answer of the index, as text, so that two indexes can be compared whole.
QStringList everything(const YearsIndex& index) {
    QStringList lines{QStringLiteral("entries %1 words %2").arg(index.entryCount()).arg(index.totalWords()),
                      describe(index.daysBetween(QDate(1, 1, 1), QDate(9999, 12, 31)))};
    for (qint64 number : index.undatedEntries())
        lines << QStringLiteral("undated %1").arg(number);
    for (const TagSummary& tag : index.tags()) {
        QStringList numbers;
        for (qint64 number : index.entriesTagged(tag.key))
            numbers << QString::number(number);
        lines << QStringLiteral("tag %1 %2 %3: %4").arg(tag.key, tag.spelling).arg(tag.entries).arg(numbers.join(','));
    }
    for (int year : index.years()) {
        lines << QStringLiteral("year %1: %2 %3").arg(year).arg(index.year(year).entries).arg(index.year(year).words);
        for (int month = 1; month <= 12; ++month)
            lines << QStringLiteral("month %1: %2 %3")
                         .arg(month)
                         .arg(index.month(year, month).entries)
                         .arg(index.month(year, month).words);
    }
    const DayStreak streak = index.longestStreak();
    lines << QStringLiteral("streak %1 %2 %3").arg(streak.days).arg(streak.first.toString(), streak.last.toString());
    const auto weekday = index.busiestWeekday();
    lines << QStringLiteral("weekday %1 %2").arg(weekday ? weekday->weekday : 0).arg(weekday ? weekday->entries : 0);
    for (const char* today : {"28.02.2023", "29.02.2024", "07.05.2030"})
        lines << describe(index.onThisDay(day(today)));
    return lines;
}

struct Record {
    qint64 number;
    QString date;
    QString time;
    QString text;
};

// Entries over some years, a few days with several entries, some dates naming no day, tags in several spellings.
std::vector<Record> randomRecords(TestRandom& random, int count) {
    const QStringList tags{"#İzmir", "#izmir", "#IZMIR", "#kuş", "#kus", "#yaz_tatili", "&#39;", "#2024"};
    const QStringList undated{"bugün", "31.04.2021", "29.02.2022", "7.5.2020", ""};
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        QString date = QDate(2019, 1, 1).addDays(random.below(4 * 365)).toString(QStringLiteral("dd.MM.yyyy"));
        if (random.below(20) == 0)
            date = undated[random.below(undated.size())];
        const QString time = QStringLiteral("%1:00:00").arg(random.below(24), 2, 10, QLatin1Char('0'));
        QString text = QStringLiteral("Söz %1 ve daha").arg(i);
        for (qint64 t = random.below(3); t > 0; --t)
            text += QLatin1Char(' ') + tags[random.below(tags.size())];
        records.push_back({1000 - 3 * i, date, time, text});
    }
    return records;
}

YearsIndex freshIndex(const std::vector<Record>& records) {
    YearsIndex index;
    for (const Record& record : records)
        index.add(record.number, record.date, record.time, record.text);
    return index;
}
} // namespace

class TestYearsIndex final : public QObject {
    Q_OBJECT
private slots:
    void dateText_namesADayOrGoesApart_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("ordinary") << "07.05.2006" << QDate(2006, 5, 7);
        QTest::newRow("29 February of a leap year") << "29.02.2024" << QDate(2024, 2, 29);
        QTest::newRow("29 February of another year") << "29.02.2027" << QDate();
        QTest::newRow("31 April") << "31.04.2026" << QDate();
        QTest::newRow("one-digit fields") << "7.5.2006" << QDate();
        QTest::newRow("a word") << "bugün" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("blank before") << " 07.05.2006" << QDate();
        QTest::newRow("day 0") << "00.05.2006" << QDate();
        QTest::newRow("month 13") << "07.13.2006" << QDate();
        QTest::newRow("letter for a digit") << "o7.05.2006" << QDate();
        QTest::newRow("sign for a digit") << "+7.05.2006" << QDate();
        QTest::newRow("other separators") << "07/05/2006" << QDate();
        QTest::newRow("year 0") << "07.05.0000" << QDate();
    }

    void dateText_namesADayOrGoesApart() {
        QFETCH(QString, date);
        QFETCH(QDate, expected);
        const YearsIndex index = indexOf({date}, QStringLiteral("iki söz #yaz"));
        QCOMPARE(index.entryCount(), 1);
        QCOMPARE(index.undatedEntries(), expected.isValid() ? Numbers{} : Numbers{1});
        QCOMPARE(index.entriesOn(expected), expected.isValid() ? Numbers{1} : Numbers{});
        QCOMPARE(index.years(), expected.isValid() ? std::vector<int>{expected.year()} : std::vector<int>{});
        // Words and tags count wherever the entry goes.
        QCOMPARE(index.totalWords(), 3);
        QCOMPARE(index.entriesTagged(QStringLiteral("yaz")), Numbers{1});
    }

    void entriesOfADay_comeByTimeThenNumber() {
        YearsIndex index;
        index.add(5, QStringLiteral("01.06.2006"), QStringLiteral("20:00:00"), u"akşam");
        index.add(3, QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), u"sabah");
        index.add(9, QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), u"sabah yine");
        index.add(2, QStringLiteral("01.06.2006"), QStringLiteral("12:00:00"), u"öğle");
        index.add(1, QStringLiteral("02.06.2006"), QStringLiteral("07:00:00"), u"ertesi gün");
        QCOMPARE(index.entriesOn(QDate(2006, 6, 1)), (Numbers{3, 9, 2, 5}));
        QCOMPARE(describe(index.daysBetween(QDate(2006, 6, 1), QDate(2006, 6, 30))),
                 QStringLiteral("01.06.2006:3,9,2,5 02.06.2006:1"));
        QCOMPARE(describe(index.daysBetween(QDate(2006, 6, 2), QDate(2006, 6, 2))), QStringLiteral("02.06.2006:1"));
    }

    void wordsAndEntries_perYearAndMonth() {
        YearsIndex index;
        index.add(1, QStringLiteral("31.01.2006"), QStringLiteral("10:00:00"), u"bir iki üç");
        index.add(2, QStringLiteral("01.02.2006"), QStringLiteral("10:00:00"), u"İzmir'de yağmur");
        index.add(3, QStringLiteral("15.01.2007"), QStringLiteral("10:00:00"), u"tek");
        index.add(4, QStringLiteral("bugün"), QStringLiteral("10:00:00"), u"tarihsiz dört söz var");
        QCOMPARE(index.years(), (std::vector<int>{2006, 2007}));
        QCOMPARE(index.year(2006), (YearsTally{2, 5}));
        QCOMPARE(index.year(2007), (YearsTally{1, 1}));
        QCOMPARE(index.year(2008), YearsTally{});
        QCOMPARE(index.month(2006, 1), (YearsTally{1, 3}));
        QCOMPARE(index.month(2006, 2), (YearsTally{1, 2}));
        QCOMPARE(index.month(2006, 3), YearsTally{});
        QCOMPARE(index.totalWords(), 10);
    }

    void tags_countEachEntryOnce_spelledAsTheFirstWritten() {
        YearsIndex index;
        index.add(7, QStringLiteral("02.06.2006"), QStringLiteral("10:00:00"), u"#İZMİR ve yine #izmir");
        index.add(4, QStringLiteral("01.06.2006"), QStringLiteral("10:00:00"), u"#İzmir'de #kuş");
        index.add(9, QStringLiteral("bugün"), QStringLiteral("10:00:00"), u"#kus &#39; a#b #2024");
        QCOMPARE(index.tag(QStringLiteral("izmir")), (TagSummary{"izmir", "İzmir", 2}));
        QCOMPARE(index.entriesTagged(QStringLiteral("izmir")), (Numbers{4, 7}));
        QCOMPARE(index.tags(), (std::vector<TagSummary>{{"izmir", "İzmir", 2}, {"kus", "kus", 1}, {"kuş", "kuş", 1}}));
        QVERIFY(!index.tag(QStringLiteral("39")));
        QVERIFY(index.remove(4));
        QCOMPARE(index.tag(QStringLiteral("izmir")), (TagSummary{"izmir", "İZMİR", 1}));
        QVERIFY(!index.tag(QStringLiteral("kuş")));
        QVERIFY(index.entriesTagged(QStringLiteral("kuş")).empty());
    }

    void longestStreak_data() {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("no entries") << QStringList{} << qint64(0) << QDate() << QDate();
        QTest::newRow("only undated") << QStringList{"bugün"} << qint64(0) << QDate() << QDate();
        QTest::newRow("one day, two entries")
            << QStringList{"05.06.2006", "05.06.2006"} << qint64(1) << QDate(2006, 6, 5) << QDate(2006, 6, 5);
        QTest::newRow("across a month end") << QStringList{"29.04.2006", "30.04.2006", "01.05.2006"} << qint64(3)
                                            << QDate(2006, 4, 29) << QDate(2006, 5, 1);
        QTest::newRow("across a year end") << QStringList{"01.01.2006", "31.12.2005", "02.01.2006", "30.12.2005"}
                                           << qint64(4) << QDate(2005, 12, 30) << QDate(2006, 1, 2);
        QTest::newRow("across 29 February") << QStringList{"28.02.2024", "29.02.2024", "01.03.2024"} << qint64(3)
                                            << QDate(2024, 2, 28) << QDate(2024, 3, 1);
        QTest::newRow("28 February to 1 March")
            << QStringList{"28.02.2023", "01.03.2023"} << qint64(2) << QDate(2023, 2, 28) << QDate(2023, 3, 1);
        QTest::newRow("gap breaks the run")
            << QStringList{"01.06.2006", "02.06.2006", "04.06.2006", "05.06.2006", "06.06.2006"} << qint64(3)
            << QDate(2006, 6, 4) << QDate(2006, 6, 6);
        QTest::newRow("same day of another year is no run")
            << QStringList{"01.06.2006", "01.06.2007"} << qint64(1) << QDate(2006, 6, 1) << QDate(2006, 6, 1);
        QTest::newRow("equal runs, the earliest") << QStringList{"10.06.2006", "11.06.2006", "01.06.2006", "02.06.2006"}
                                                  << qint64(2) << QDate(2006, 6, 1) << QDate(2006, 6, 2);
    }

    void longestStreak() {
        QFETCH(QStringList, dates);
        QFETCH(qint64, days);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QCOMPARE(indexOf(dates).longestStreak(), (DayStreak{days, first, last}));
    }

    void busiestWeekday_data() {
        // 3 June 2024 is a Monday, 9 June a Sunday.
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<qint64>("entries");
        QTest::newRow("no entries") << QStringList{"bugün"} << 0 << qint64(0);
        QTest::newRow("one Sunday") << QStringList{"09.06.2024"} << 7 << qint64(1);
        QTest::newRow("tie goes to Monday") << QStringList{"07.06.2024", "03.06.2024"} << 1 << qint64(1);
        QTest::newRow("tie goes to Tuesday over Sunday")
            << QStringList{"09.06.2024", "04.06.2024", "16.06.2024", "11.06.2024"} << 2 << qint64(2);
        QTest::newRow("entries count, not days")
            << QStringList{"03.06.2024", "05.06.2024", "05.06.2024", "bugün"} << 3 << qint64(2);
    }

    void busiestWeekday() {
        QFETCH(QStringList, dates);
        QFETCH(int, weekday);
        QFETCH(qint64, entries);
        const auto busiest = indexOf(dates).busiestWeekday();
        QCOMPARE(busiest.has_value(), weekday != 0);
        if (busiest)
            QCOMPARE(*busiest, (BusiestWeekday{weekday, entries}));
    }

    void onThisDay_data() {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("expected");
        QTest::newRow("earlier years, the latest first")
            << QStringList{"07.05.2004", "07.05.2006", "07.05.2010", "08.05.2005", "07.05.2006", "07.06.2005"}
            << QDate(2010, 5, 7) << "07.05.2006:2,5 07.05.2004:1";
        QTest::newRow("later years are not earlier")
            << QStringList{"07.05.2030", "07.05.2011"} << QDate(2010, 5, 7) << "";
        QTest::newRow("29 February brings earlier 29 Februaries")
            << QStringList{"29.02.2020", "28.02.2020", "29.02.2016", "01.03.2023", "28.02.2023"} << QDate(2024, 2, 29)
            << "29.02.2020:1 29.02.2016:3";
        QTest::newRow("28 February of a common year brings 29 February")
            << QStringList{"28.02.2022", "29.02.2020", "28.02.2020", "28.02.2019", "01.03.2021"} << QDate(2023, 2, 28)
            << "28.02.2022:1 28.02.2020:3 29.02.2020:2 28.02.2019:4";
        QTest::newRow("28 February of a leap year does not")
            << QStringList{"29.02.2020", "28.02.2020"} << QDate(2024, 2, 28) << "28.02.2020:2";
        QTest::newRow("1 March does not")
            << QStringList{"29.02.2020", "01.03.2020"} << QDate(2023, 3, 1) << "01.03.2020:2";
        QTest::newRow("undated entries never") << QStringList{"07.05", "bugün"} << QDate(2010, 5, 7) << "";
    }

    void onThisDay() {
        QFETCH(QStringList, dates);
        QFETCH(QDate, today);
        QFETCH(QString, expected);
        QCOMPARE(describe(indexOf(dates).onThisDay(today)), expected);
    }

    void addingAndRemovingOneByOne_givesTheAnswersOfAFreshBuild() {
        TestRandom random;
        const std::vector<Record> records = randomRecords(random, 300);
        const YearsIndex whole = freshIndex(records);
        QVERIFY(whole.tags().size() > 3);
        QVERIFY(!whole.undatedEntries().empty());

        // The same entries added the other way round, some removed, replaced by other texts and added again.
        YearsIndex changed;
        for (auto record = records.rbegin(); record != records.rend(); ++record)
            changed.add(record->number, record->date, record->time, record->text);
        for (std::size_t i = 0; i < records.size(); i += 3) {
            QVERIFY(changed.remove(records[i].number));
            changed.add(records[i + 1].number, QStringLiteral("01.01.2000"), QStringLiteral("00:00:00"), u"#başka");
        }
        for (std::size_t i = 0; i < records.size(); i += 3) {
            changed.add(records[i].number, records[i].date, records[i].time, records[i].text);
            changed.add(records[i + 1].number, records[i + 1].date, records[i + 1].time, records[i + 1].text);
        }
        QCOMPARE(everything(changed), everything(whole));

        // Removing entries gives what a build without them gives.
        std::vector<Record> kept;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i % 4 == 1)
                QVERIFY(changed.remove(records[i].number));
            else
                kept.push_back(records[i]);
        }
        QVERIFY(!changed.remove(records[1].number));
        QCOMPARE(everything(changed), everything(freshIndex(kept)));
    }

    void removingEveryEntry_leavesAnEmptyIndex() {
        YearsIndex index = indexOf({"01.06.2006", "bugün", "02.06.2006"}, QStringLiteral("#yaz söz"));
        for (qint64 number = 1; number <= 3; ++number)
            QVERIFY(index.remove(number));
        QCOMPARE(everything(index), everything(YearsIndex()));
        QCOMPARE(index.entryCount(), 0);
        QVERIFY(index.tags().empty());
    }
};

QTEST_GUILESS_MAIN(TestYearsIndex)
#include "tst_YearsIndex.moc"

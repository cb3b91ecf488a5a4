// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryShapes.h"

#include <QtTest>

// Checks the loose shape test for entry dates and times, which looks at separators and lengths and
// not at whether the day or time exists. A date is free text without a line break, a dot, two
// characters, a dot and four characters; a time is the same with colons and two characters at the
// end. Each test takes its rows from its _data slot and compares one yes or no.
class TestEntryShapes final : public QObject {
    Q_OBJECT
private slots:
    void dateShape_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("fits");
        QTest::newRow("two-digit day") << "07.05.2006" << true;
        QTest::newRow("one-digit day: the part before the dot is free") << "7.05.2006" << true;
        QTest::newRow("nothing before the first dot") << ".05.2006" << true;
        QTest::newRow("one-digit month") << "07.5.2006" << false;
        QTest::newRow("slashes: no dot") << "07/05/2006" << false;
        QTest::newRow("two-digit year") << "07.05.06" << false;
        QTest::newRow("trailing dot") << "07.05.2006." << false;
        // Letters and day 99 pass, so a text that fits may still name no day.
        QTest::newRow("no digit test") << "99.ab.wxyz" << true;
        // The last four characters are 20.6, and a dot among them counts like any other character.
        QTest::newRow("tail not examined") << "07.05.20.6" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("seven characters and no dot") << "0705200" << false;
        // The symbol takes two UTF-16 units but must count as one character, which makes the tail
        // exactly four long.
        QTest::newRow("a letter beyond the basic plane counts once") << QStringLiteral("07.05.200😀") << true;
        // The free part takes any character except a line break, and the next two rows hold the
        // same for other break characters.
        QTest::newRow("line break before the first dot") << "0\n7.05.2006" << false;
        QTest::newRow("carriage return before the first dot") << "07\r.05.2006" << false;
        QTest::newRow("paragraph separator before the first dot") << QStringLiteral("07\u2029.05.2006") << false;
    }

    void dateShape() {
        QFETCH(QString, date);
        QFETCH(bool, fits);
        QCOMPARE(EntryShapes::isDateShape(date), fits);
    }

    void timeShape_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("fits");
        QTest::newRow("hours, minutes, seconds") << "14:05:09" << true;
        QTest::newRow("one-digit hour") << "9:05:03" << true;
        QTest::newRow("no seconds") << "14:05" << false;
        QTest::newRow("dots") << "14.05.09" << false;
        QTest::newRow("nothing before the first colon") << ":05:09" << true;
        QTest::newRow("one-digit minute") << "14:5:09" << false;
        QTest::newRow("trailing colon") << "14:05:09:" << false;
        QTest::newRow("no digit test") << "xx:ab:cd" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("line break before the first colon") << "1\n4:05:09" << false;
    }

    void timeShape() {
        QFETCH(QString, time);
        QFETCH(bool, fits);
        QCOMPARE(EntryShapes::isTimeShape(time), fits);
    }
};

// The shape test works on strings alone, so no application object is created.
QTEST_APPLESS_MAIN(TestEntryShapes)
#include "tst_EntryShapes.moc"

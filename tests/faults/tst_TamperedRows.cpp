// SPDX-License-Identifier: GPL-3.0-or-later
// Someone who can put a changed copy of DATA.MDB back cannot move texts between entries unnoticed: a text swapped
// into another row, moved to another date or time, or copied into a new row fails to open with the damaged-text
// message, while the list still loads and the untouched entries still open.
#include "EntryTextArea.h"
#include "AnaEkran.h"
#include "MainScreen.h"

#include <QListWidget>
#include <QtTest>

namespace {
const QString kDamagedHeading = QStringLiteral("Hata Tanımı : Kayıt metni bozuk");

struct Row {
    QString date;
    QString time;
    QString text;
};
const Row kRows[] = {{"07.05.2006", "14:05:09", "birinci gizli yazı"}, {"08.05.2006", "09:00:00", "ikinci gizli yazı"}};
} // namespace

class TestTamperedRows final : public QObject {
    Q_OBJECT
private slots:
    void tamperedRow_failsToOpen_listStillLoads_data() {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<int>("tamperedRow");
        QTest::addColumn<bool>("secondRowIntact");
        QTest::newRow("texts swapped between two rows")
            << "UPDATE HAYAT SET VERI = (SELECT VERI FROM HAYAT h WHERE h.SAY != HAYAT.SAY)" << 0 << false;
        QTest::newRow("date edited") << "UPDATE HAYAT SET TARIH = '09.05.2006' WHERE SAY = 1" << 0 << true;
        QTest::newRow("time edited") << "UPDATE HAYAT SET SAAT = '14:05:10' WHERE SAY = 1" << 0 << true;
        QTest::newRow("row duplicated") << "INSERT INTO HAYAT (TARIH, SAAT, VERI) SELECT TARIH, SAAT, VERI FROM HAYAT "
                                           "WHERE SAY = 1"
                                        << 2 << true;
    }
    void tamperedRow_failsToOpen_listStillLoads() {
        QFETCH(QString, tampering);
        QFETCH(int, tamperedRow);
        QFETCH(bool, secondRowIntact);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        for (const Row& row : kRows)
            fixture.addEntry(row.date, row.time, row.text);
        fixture.diary.execute(tampering);

        QVERIFY(MainScreen::open(fixture));
        QCOMPARE(MainScreen::list1(fixture)->count(), int(fixture.diary.count("HAYAT")));
        MainScreen::clickItem(fixture, tamperedRow);
        QCOMPARE(fixture.services.messages.shown().size(), 1);
        QVERIFY2(fixture.services.messages.texts().first().startsWith(kDamagedHeading),
                 qPrintable(fixture.services.messages.texts().first()));
        QCOMPARE(MainScreen::area(fixture)->entryText(), QString());
        QVERIFY(!fixture.services.end.ended);

        // An entry nobody touched still opens.
        if (secondRowIntact) {
            MainScreen::clickItem(fixture, 1);
            QCOMPARE(MainScreen::area(fixture)->entryText(),
                     MainScreen::shownEntry(kRows[1].date, kRows[1].time, kRows[1].text));
        }
    }
};

QTEST_MAIN(TestTamperedRows)
#include "tst_TamperedRows.moc"

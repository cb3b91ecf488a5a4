// SPDX-License-Identifier: GPL-3.0-or-later
// The date and time fields of the main screen follow the clock while an entry is written, until the user edits one.
#include "AnaEkran.h"
#include "DiaryDraft.h"
#include "EntryTextArea.h"
#include "MainScreen.h"

#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace MainScreen;

namespace {
const QDateTime kOpened(QDate(2026, 3, 9), QTime(18, 12, 25));
const QDateTime kPressed(QDate(2026, 3, 9), QTime(18, 13, 12));
const QDateTime kAnswered(QDate(2026, 3, 9), QTime(18, 14, 40));

QString shownTime(const ScreenFixture& desk) {
    return desk.text("TxtSaat");
}

bool follows(const ScreenFixture& desk) {
    return desk.screen().findChild<QTimer*>(QStringLiteral("SaatTakibi"))->isActive();
}

// The date and time the entry saved last was stamped with.
std::pair<QString, QString> lastStamp(const ScreenFixture& desk) {
    const Entry entry = desk.diary.database().fetchEntry(desk.diary.database().listEntries().back().number);
    return {entry.date, entry.time};
}
} // namespace

class TestClockFields final : public QObject {
    Q_OBJECT
private slots:
    void fields_followTheClock_whileWriting() {
        ScreenFixture desk;
        desk.services.clock.moment = kOpened;
        QVERIFY(open(desk));
        QCOMPARE(shownTime(desk), QStringLiteral("18:12:25"));
        desk.services.clock.moment = kOpened.addSecs(61);
        QTRY_COMPARE(shownTime(desk), QStringLiteral("18:13:26"));
        desk.services.clock.moment = QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1));
        QTRY_COMPARE(desk.text("TxtTarih"), QStringLiteral("10.03.2026"));
        QCOMPARE(shownTime(desk), QStringLiteral("00:00:01"));
    }

    // Whatever the user typed in either field stays; the entry gets the moment Kaydet was pressed when nobody did,
    // however long its question stays open.
    void save_stampsTheMomentKaydetWasPressed_unlessTheUserTypedOne_data() {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("nothing typed") << QString() << QString() << "09.03.2026"
                                       << "18:13:12";
        QTest::newRow("date typed") << "TxtTarih"
                                    << "01.02.2020"
                                    << "01.02.2020"
                                    << "18:12:25";
        QTest::newRow("time typed") << "TxtSaat"
                                    << "07:30:00"
                                    << "09.03.2026"
                                    << "07:30:00";
    }
    void save_stampsTheMomentKaydetWasPressed_unlessTheUserTypedOne() {
        QFETCH(QString, edited);
        QFETCH(QString, typed);
        QFETCH(QString, date);
        QFETCH(QString, time);
        ScreenFixture desk;
        desk.services.clock.moment = kOpened;
        QVERIFY(open(desk));
        if (!edited.isEmpty())
            desk.type(edited.toLatin1().constData(), typed);
        QTest::keyClicks(area(desk), QStringLiteral("Bir dakika sonra yazildi."));
        desk.services.clock.moment = kPressed;
        desk.services.messages.whileShown = [&] { desk.services.clock.moment = kAnswered; };
        save(desk);
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        QCOMPARE(lastStamp(desk), std::pair(date, time));
    }

    void editedField_stopsFollowing_untilSaveYeniOrTemizle_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("written");
        QTest::newRow("Kaydet") << "Command1"
                                << "yazi";
        QTest::newRow("Yeni") << "Command4"
                              << "yazi";
        QTest::newRow("Temizle") << "Command2"
                                 << "yazi";
        // Nothing to clear but the time typed: that goes, without a question.
        QTest::newRow("Temizle, nothing written") << "Command2" << QString();
    }
    void editedField_stopsFollowing_untilSaveYeniOrTemizle() {
        QFETCH(QString, then);
        QFETCH(QString, written);
        ScreenFixture desk;
        desk.services.clock.moment = kOpened;
        QVERIFY(open(desk));
        QTest::keyClicks(area(desk), written);
        desk.type("TxtSaat", QStringLiteral("09:00:00"));
        QVERIFY(!follows(desk));
        desk.services.clock.moment = kPressed;
        QCOMPARE(shownTime(desk), QStringLiteral("09:00:00"));

        if (!written.isEmpty())
            desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click(then.toLatin1().constData());
        if (written.isEmpty())
            QVERIFY(desk.services.messages.shown().isEmpty());
        QVERIFY(follows(desk));
        QCOMPARE(shownTime(desk), QStringLiteral("18:13:12"));
        desk.services.clock.moment = kAnswered;
        QTRY_COMPARE(shownTime(desk), QStringLiteral("18:14:40"));
    }

    // An entry shown for reading leaves the fields alone; "Yeni" makes them follow again.
    void readingMode_leavesTheFields_yeniFollowsAgain() {
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("okunan"));
        desk.services.clock.moment = kOpened;
        QVERIFY(open(desk));
        clickItem(desk, 0);
        QCOMPARE(area(desk)->entryText(), shownEntry("07.05.2006", "14:05:09", "okunan"));
        QVERIFY(!follows(desk));
        desk.services.clock.moment = kPressed;
        QCOMPARE(shownTime(desk), QStringLiteral("18:12:25"));
        desk.click("Command4");
        QCOMPARE(shownTime(desk), QStringLiteral("18:13:12"));
        QVERIFY(follows(desk));
    }

    // A draft keeps the text only: brought back, it is written now, and the fields show the clock.
    void restoredDraft_followsTheClock() {
        ScreenFixture desk;
        DiaryDraft::write(desk.diary.database(), *desk.key, QStringLiteral("yarım kalan"));
        desk.services.clock.moment = kOpened;
        QVERIFY(open(desk));
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.registry.find<AnaEkran>()->offerDraft();
        QCOMPARE(area(desk)->entryText(), QStringLiteral("yarım kalan"));
        desk.services.clock.moment = kPressed;
        QTRY_COMPARE(shownTime(desk), QStringLiteral("18:13:12"));
        save(desk);
        QCOMPARE(lastStamp(desk), std::pair(QStringLiteral("09.03.2026"), QStringLiteral("18:13:12")));
    }
};

QTEST_MAIN(TestClockFields)
#include "tst_ClockFields.moc"

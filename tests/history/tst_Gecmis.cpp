// SPDX-License-Identifier: GPL-3.0-or-later
// The history screen through input events: opened from the main screen for the entry shown, it lists the entry's
// earlier versions newest first, shows one read-only, and "Bu hâlini geri getir" makes it current again as a new edit,
// so the text it replaces stays in the history. Escape closes it.
#include "AnaEkran.h"
#include "EntryHistory.h"
#include "EntryTextArea.h"
#include "Gecmis.h"
#include "HistoryCommands.h"
#include "MainScreen.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kDate = QStringLiteral("03.01.2027");
const QString kTime = QStringLiteral("21:14:05");
const QString kConfirm =
    QStringLiteral("Kaydın şimdiki metni bu hâliyle değiştirilsin mi? Şimdiki metin geçmişte saklanır.");

// An entry written as "ilk hâli", edited to "ikinci hâli" on "masaüstü", then to "üçüncü hâli" on "dizüstü"; the main
// screen open with the history command and showing it.
struct HistoryDesk {
    ScreenFixture fixture;
    qint64 entry = 0;

    HistoryDesk() {
        entry = fixture.addEntry(kDate, kTime, QStringLiteral("ilk hâli\nikinci satırı"));
        history().edit(*fixture.key, entry, kDate, kTime, QStringLiteral("ikinci hâli"), QStringLiteral("masaüstü"));
        history().edit(*fixture.key, entry, QStringLiteral("04.01.2027"), kTime, QStringLiteral("üçüncü hâli"),
                       QStringLiteral("dizüstü"));
        addHistoryCommand(fixture.host);
    }
    EntryHistory history() const { return EntryHistory(fixture.diary.databasePath()); }
    bool openFromTheMainScreen() {
        if (!MainScreen::open(fixture))
            return false;
        MainScreen::clickItem(fixture, 0);
        fixture.screen().findChild<QAction*>(QStringLiteral("GecmisAction"))->trigger();
        return screen() != nullptr;
    }
    Gecmis* screen() const { return fixture.registry.find<Gecmis>(); }
    template <class W> W* control(const char* name) const { return ScreenFixture::find<W>(*screen(), name); }
    QString current() const {
        const Entry stored = fixture.diary.database().fetchEntry(entry);
        return Vault::coz(*fixture.key, stored.sealedText, stored.place());
    }
    void choose(int row) const {
        auto* list = control<QListWidget>("List1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
};
} // namespace

class TestGecmis final : public QObject {
    Q_OBJECT
private slots:
    void lists_theEarlierVersionsNewestFirst_andShowsOneReadOnly() {
        HistoryDesk desk;
        QVERIFY(desk.openFromTheMainScreen());
        const QStringList rows = MainScreen::items(desk.control<QListWidget>("List1"));
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[0].contains(QStringLiteral("dizüstü · ikinci hâli")), qPrintable(rows[0]));
        QVERIFY2(rows[1].contains(QStringLiteral("masaüstü · ilk hâli")), qPrintable(rows[1]));
        // Only the first line stands in the row.
        QVERIFY(!rows[1].contains(QStringLiteral("ikinci satırı")));
        QVERIFY(!desk.control<QPushButton>("Command1")->isEnabled());

        desk.choose(1);
        auto* shown = desk.control<QPlainTextEdit>("YaziAlani");
        QCOMPARE(shown->toPlainText(), MainScreen::shownEntry(kDate, kTime, QStringLiteral("ilk hâli\nikinci satırı")));
        QVERIFY(shown->isReadOnly());
        QVERIFY(desk.control<QPushButton>("Command1")->isEnabled());
    }

    void restore_makesTheVersionCurrent_andKeepsTheReplacedOne() {
        HistoryDesk desk;
        QVERIFY(desk.openFromTheMainScreen());
        desk.choose(1);
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        QTest::mouseClick(desk.control<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(desk.fixture.services.messages.texts(), QStringList{kConfirm});
        QCOMPARE(desk.current(), QStringLiteral("ilk hâli\nikinci satırı"));
        QCOMPARE(desk.fixture.diary.database().fetchEntry(desk.entry).date, kDate);
        // Nothing is lost by going back: the text it replaced leads the history now.
        const QStringList rows = MainScreen::items(desk.control<QListWidget>("List1"));
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows[0].contains(QStringLiteral("üçüncü hâli")), qPrintable(rows[0]));
        // The main screen shows the entry as it stands now.
        QCOMPARE(MainScreen::area(desk.fixture)->entryText(),
                 MainScreen::shownEntry(kDate, kTime, QStringLiteral("ilk hâli\nikinci satırı")));
    }

    // The entry shown stays chosen in the main screen's list, so that "Sil" there still deletes it.
    void restore_leavesTheEntryChosenOnTheMainScreen() {
        HistoryDesk desk;
        QVERIFY(desk.openFromTheMainScreen());
        desk.choose(1);
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        QTest::mouseClick(desk.control<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(MainScreen::list1(desk.fixture)->selectedItems().size(), 1);
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.click("Command5");
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("HAYAT")), 0);
    }

    void restore_answeredNo_changesNothing() {
        HistoryDesk desk;
        QVERIFY(desk.openFromTheMainScreen());
        desk.choose(0);
        desk.fixture.services.messages.answerNext(MessageAnswer::No);
        QTest::mouseClick(desk.control<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(desk.current(), QStringLiteral("üçüncü hâli"));
        QCOMPARE(desk.history().countVersions(desk.entry), 2);
    }

    void anEntryNeverEdited_saysSo() {
        HistoryDesk desk;
        const qint64 plain = desk.fixture.addEntry(kDate, kTime, QStringLiteral("hiç düzenlenmedi"));
        QVERIFY(MainScreen::open(desk.fixture));
        MainScreen::clickItem(desk.fixture,
                              int(MainScreen::items(MainScreen::list2(desk.fixture)).indexOf(QString::number(plain))));
        desk.fixture.screen().findChild<QAction*>(QStringLiteral("GecmisAction"))->trigger();
        QVERIFY(desk.screen());
        QCOMPARE(desk.control<QListWidget>("List1")->count(), 0);
        QCOMPARE(desk.control<QLabel>("LblDurum")->text(), QStringLiteral("Bu kayıt hiç düzenlenmedi"));
    }

    // Deleted while its history is open (on another computer, say): the list empties and says why.
    void entryDeletedMeanwhile_theListSaysSo() {
        HistoryDesk desk;
        QVERIFY(desk.openFromTheMainScreen());
        desk.fixture.diary.database().deleteEntry(desk.entry);
        desk.fixture.session().announceEntriesChanged();
        QCOMPARE(desk.control<QListWidget>("List1")->count(), 0);
        QCOMPARE(desk.control<QLabel>("LblDurum")->text(), QStringLiteral("Bu kayıt artık günlükte yok"));
        QVERIFY(!desk.control<QPushButton>("Command1")->isEnabled());
    }

    void escape_closesTheScreen() {
        HistoryDesk desk;
        QVERIFY(desk.openFromTheMainScreen());
        QPointer<Gecmis> screen = desk.screen();
        QTest::keyClick(screen.data(), Qt::Key_Escape);
        QTRY_VERIFY(!screen || screen->isUnloaded());
    }

    void concurrentVersion_isMarkedAsMadeOnTheOtherComputer() {
        EntryVersion version;
        version.replacedAt = QStringLiteral("05.01.2027 10:00:00");
        version.computer = QStringLiteral("dizüstü");
        version.text = QStringLiteral("aynı anda yazılan");
        version.concurrent = true;
        QCOMPARE(Gecmis::rowText(version),
                 QStringLiteral("05.01.2027 10:00:00 · dizüstü · aynı anda yazılan (aynı anda "
                                "başka bir bilgisayarda yazıldı)"));
        version.damaged = true;
        QCOMPARE(Gecmis::rowText(version), QStringLiteral("Bozuk bir hâl: açılamadı"));
    }
};

QTEST_MAIN(TestGecmis)
#include "tst_Gecmis.moc"

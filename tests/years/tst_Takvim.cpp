// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar in the running program: the days with entries marked in a Turkish month that starts on Monday, a
// tag's days alone, the entries of a day shown in the main screen as the list shows them, "Geçmişte bugün", the
// entries whose date names no day, and an index that follows saves and goes with the lock.
#include "ProgramFixture.h"
#include "Takvim.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QtTest>

namespace {
const QString kPassword = ProgramFixture::kPassword;

QStringList texts(const QListWidget* list) {
    QStringList all;
    for (int row = 0; row < list->count(); ++row)
        all << list->item(row)->text();
    return all;
}

// The program's clock stands at 07.05.2006 14:05:09.
struct Desk {
    Desk() {
        program.addEntry("07.05.2006", "09:30:00", "Sabah #tatil başladı\nikinci satır");
        program.addEntry("07.05.2006", "08:00:00", "Erken kalktım");
        program.addEntry("12.05.2006", "10:00:00", "#İzmir'de #Tatil");
        program.addEntry("20.05.2006", "10:00:00", "iş günü");
        program.addEntry("07.05.2005", "21:00:00", "Bir yıl önce");
        program.addEntry("07.05.2003", "21:00:00", "Üç yıl önce");
        program.addEntry("31.04.2006", "10:00:00", "Olmayan gün");
    }
    Takvim* open() {
        if (!program.logIn(kPassword))
            return nullptr;
        if (!QTest::qWaitFor([&] { return program.program.years().index() != nullptr; }))
            return nullptr;
        program.runCommand(QStringLiteral("TakvimAction"));
        return qobject_cast<Takvim*>(ProgramFixture::screen(QStringLiteral("Takvim")));
    }

    ProgramFixture program;
};
} // namespace

class TestTakvim final : public QObject {
    Q_OBJECT
private slots:
    void month_isTurkish_startsOnMonday_andMarksTheDaysWithEntries() {
        Desk desk;
        Takvim* screen = desk.open();
        QVERIFY(screen);
        QCOMPARE(screen->TakvimAlani->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(screen->TakvimAlani->locale().language(), QLocale::Turkish);
        QCOMPARE(screen->TakvimAlani->selectedDate(), QDate(2006, 5, 7));
        QCOMPARE(screen->TakvimAlani->dateTextFormat(QDate(2006, 5, 7)).toolTip(), QStringLiteral("2 kayıt"));
        QCOMPARE(screen->TakvimAlani->dateTextFormat(QDate(2006, 5, 20)).toolTip(), QStringLiteral("1 kayıt"));
        QCOMPARE(screen->TakvimAlani->dateTextFormat(QDate(2006, 5, 8)).toolTip(), QString());
        // The chosen day's entries by time, with their first line.
        QCOMPARE(texts(screen->LstGun), (QStringList{QStringLiteral("08:00:00 — Erken kalktım"),
                                                     QStringLiteral("09:30:00 — Sabah #tatil başladı")}));
        // The keyboard moves by day, month and year; other months are marked when shown.
        QWidget* days = screen->TakvimAlani->focusProxy() ? screen->TakvimAlani->focusProxy() : screen->TakvimAlani;
        QTest::keyClick(days, Qt::Key_Right);
        QCOMPARE(screen->TakvimAlani->selectedDate(), QDate(2006, 5, 8));
        QTest::keyClick(days, Qt::Key_PageDown);
        QCOMPARE(screen->TakvimAlani->selectedDate(), QDate(2006, 6, 8));
        QTest::keyClick(days, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(screen->TakvimAlani->selectedDate(), QDate(2005, 6, 8));
        QTest::keyClick(days, Qt::Key_PageUp);
        QCOMPARE(screen->TakvimAlani->dateTextFormat(QDate(2005, 5, 7)).toolTip(), QStringLiteral("1 kayıt"));
    }

    void choosingAnEntry_showsItInTheMainScreen_asTheListDoes() {
        Desk desk;
        Takvim* screen = desk.open();
        QVERIFY(screen);
        screen->LstGun->setCurrentRow(1);
        emit screen->LstGun->itemActivated(screen->LstGun->item(1));
        const auto* area = desk.program.main()->findChild<QPlainTextEdit*>(QStringLiteral("YaziAlani"));
        QVERIFY2(area->toPlainText().contains(QStringLiteral("Sabah #tatil başladı\nikinci satır")),
                 qPrintable(area->toPlainText()));

        // With the main screen closed the calendar stays, and says why choosing shows nothing.
        desk.program.main()->close();
        QTRY_VERIFY(!desk.program.main());
        emit screen->LstGun->itemActivated(screen->LstGun->item(0));
        QCOMPARE(screen->LblDurum->text(),
                 QStringLiteral("Kayıt gösterilemedi: ana ekran kapalı ya da kayıt artık günlükte yok."));
    }

    // A tag marks only its days, with Turkish case: #Tatil and #tatil are one tag.
    void tag_marksOnlyItsDays() {
        Desk desk;
        Takvim* screen = desk.open();
        QVERIFY(screen);
        const int tatil = screen->CmbEtiket->findText(QStringLiteral("#tatil (2)"));
        QVERIFY2(tatil > 0, qPrintable(screen->CmbEtiket->itemText(1)));
        screen->CmbEtiket->setCurrentIndex(tatil);
        QCOMPARE(screen->TakvimAlani->dateTextFormat(QDate(2006, 5, 7)).toolTip(), QStringLiteral("1 kayıt"));
        QCOMPARE(screen->TakvimAlani->dateTextFormat(QDate(2006, 5, 12)).toolTip(), QStringLiteral("1 kayıt"));
        QCOMPARE(screen->TakvimAlani->dateTextFormat(QDate(2006, 5, 20)).toolTip(), QString());
        QCOMPARE(texts(screen->LstGun), QStringList{QStringLiteral("09:30:00 — Sabah #tatil başladı")});
    }

    void onThisDay_andUndatedEntries_areListed() {
        Desk desk;
        Takvim* screen = desk.open();
        QVERIFY(screen);
        QCOMPARE(texts(screen->LstGecmis), (QStringList{QStringLiteral("07.05.2005 21:00:00 — Bir yıl önce"),
                                                        QStringLiteral("07.05.2003 21:00:00 — Üç yıl önce")}));
        QVERIFY(screen->LstTarihsiz->isVisibleTo(screen));
        QCOMPARE(texts(screen->LstTarihsiz), QStringList{QStringLiteral("31.04.2006 10:00:00 — Olmayan gün")});
    }

    // Asked for in the calendar, "Geçmişte bugün" opens by itself after the next login; not before it is asked for.
    void onThisDay_opensAfterTheLogin_whenAskedFor() {
        Desk desk;
        Takvim* screen = desk.open();
        QVERIFY(screen);
        QVERIFY(!screen->ChkGiristeGoster->isChecked());
        screen->ChkGiristeGoster->setChecked(true);
        desk.program.lock();
        QVERIFY(!ProgramFixture::screen(QStringLiteral("Takvim")));
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_VERIFY(ProgramFixture::screen(QStringLiteral("Takvim")));
        auto* shown = qobject_cast<Takvim*>(ProgramFixture::screen(QStringLiteral("Takvim")));
        QVERIFY(shown->ChkGiristeGoster->isChecked());
        QCOMPARE(shown->LstGecmis->count(), 2);
    }

    // A lock while the index is being built lets the key go at once: the build stops and is waited for.
    void lock_whileTheIndexIsBuilt_letsTheKeyGo() {
        Desk desk;
        std::vector<NewEntry> many;
        for (int i = 0; i < 20000; ++i)
            many.push_back({QStringLiteral("01.01.2005"), QStringLiteral("10:00:00"), QByteArray::number(i) + " #çok"});
        desk.program.diary.database().addEntries(*desk.program.key, many);
        QVERIFY(desk.program.logIn(kPassword));
        const std::weak_ptr<const DiaryKey> key = desk.program.sessionKey();
        // The build starts after the main screen's first paint, on the next turn of the event loop.
        QCoreApplication::processEvents();
        QVERIFY(!desk.program.program.years().index());
        desk.program.lock();
        QVERIFY(desk.program.isLocked());
        QVERIFY(key.expired());
    }

    // A save builds the index again and the calendar follows; a lock drops the index and closes the calendar.
    void index_followsASave_andGoesWithTheLock() {
        Desk desk;
        Takvim* screen = desk.open();
        QVERIFY(screen);
        desk.program.addEntry("08.05.2006", "10:00:00", "yeni");
        desk.program.program.session().announceEntriesChanged();
        QTRY_COMPARE(screen->TakvimAlani->dateTextFormat(QDate(2006, 5, 8)).toolTip(), QStringLiteral("1 kayıt"));
        desk.program.lock();
        QVERIFY(desk.program.isLocked());
        QVERIFY(!desk.program.program.years().index());
        QTRY_VERIFY(!ProgramFixture::screen(QStringLiteral("Takvim")));
    }
};

QTEST_MAIN(TestTakvim)
#include "tst_Takvim.moc"

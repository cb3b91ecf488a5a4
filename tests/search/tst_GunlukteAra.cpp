// SPDX-License-Identifier: GPL-3.0-or-later
// The search screen beside a real main screen: typing searches, results come latest first with an excerpt, the
// status tells what was found and what did not open, a chosen result is shown in the main screen, and a new
// keystroke cancels the running search; the diary's tags stand beside the results, and choosing one searches for it.
#include "AnaEkran.h"
#include "DiaryYears.h"
#include "EntryHistory.h"
#include "EntryTextArea.h"
#include "GunlukteAra.h"
#include "MainScreen.h"
#include "SearchTestDiary.h"
#include "SqliteConnection.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// What the main screen's text area shows for an entry.
QString shown(const QString& date, const QString& time, const QString& text) {
    return date + QStringLiteral(" - ") + time + QStringLiteral("\n") + QString(35, QLatin1Char('-')) +
           QStringLiteral("\n") + text;
}

// A main screen and a search screen on one temporary diary, wired as the program wires them.
class Desk final {
public:
    qint64 addEntry(const QString& date, const QString& time, const QString& text) const {
        return fixture.addEntry(date, time, text);
    }

    // Opens the main screen with the entries stored so far, then the search screen above it.
    bool open() {
        if (!MainScreen::open(fixture))
            return false;
        main = fixture.registry.find<AnaEkran>();
        search = fixture.open<GunlukteAra>([this] {
            return new GunlukteAra(
                services.services(), fixture.session(), years,
                [this](qint64 number, const Navigator::FindPlaces& find) {
                    return main && main->showFoundEntry(number, find);
                },
                main);
        });
        search->focusSearchBox();
        return QTest::qWaitForWindowActive(search);
    }

    // The fixture's session began before the index existed: beginning it again, as a login does, builds the index.
    bool buildIndex() {
        QSignalSpy changed(&years, &DiaryYears::changed);
        fixture.session().begin(fixture.key);
        return changed.wait();
    }

    template <class W = QWidget> W* control(QWidget* screen, const char* name) const {
        return ScreenFixture::find<W>(*screen, name);
    }
    QLineEdit* box() const { return control<QLineEdit>(search, "TxtAra"); }
    QTreeWidget* results() const { return control<QTreeWidget>(search, "LstSonuc"); }
    QString status() const { return control<QLabel>(search, "LblDurum")->text(); }
    QProgressBar* progress() const { return control<QProgressBar>(search, "PrgArama"); }
    QListWidget* list1() const { return control<QListWidget>(main, "List1"); }
    QListWidget* tags() const { return control<QListWidget>(search, "LstEtiket"); }

    // One key per character, Turkish letters too, as a keyboard sends them.
    void type(const QString& text) const {
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, box(), Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
    // Types a new search and waits until it has ended.
    bool searchFor(const QString& text) const {
        box()->clear();
        type(text);
        return QTest::qWaitFor([this] { return !status().isEmpty() && status() != QStringLiteral("Aranıyor…"); });
    }
    // Each result as "date | time | excerpt".
    QStringList rows() const {
        QStringList texts;
        for (int row = 0; row < results()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = results()->topLevelItem(row);
            texts << item->text(0) + QStringLiteral(" | ") + item->text(1) + QStringLiteral(" | ") + item->text(2);
        }
        return texts;
    }

    ScreenFixture fixture;
    // The session's index of the years, built once the main screen has begun the session.
    DiaryYears years{fixture.host};
    TestDiary& diary = fixture.diary;
    TestServices& services = fixture.services;
    QPointer<AnaEkran> main;
    QPointer<GunlukteAra> search;
};
} // namespace

class TestGunlukteAra final : public QObject {
    Q_OBJECT
private slots:
    void typing_listsMatchesLatestFirst_withDateTimeAndExcerpt() {
        Desk desk;
        desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("IRMAK kenarında\nçay"));
        desk.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("09:15:00"), QStringLiteral("Yağmur yağdı"));
        desk.addEntry(QStringLiteral("03.06.2006"), QStringLiteral("21:40:05"), QStringLiteral("Irmak taştı"));
        QVERIFY(desk.open());
        QVERIFY(desk.searchFor(QStringLiteral("ırmak")));
        QCOMPARE(desk.rows(), (QStringList{QStringLiteral("03.06.2006 | 21:40:05 | Irmak taştı"),
                                           QStringLiteral("01.06.2006 | 08:00:00 | IRMAK kenarında çay")}));
        QCOMPARE(desk.status(), QStringLiteral("2 kayıt bulundu"));
        QCOMPARE(desk.progress()->value(), desk.progress()->maximum());
        QVERIFY(desk.services.messages.shown().isEmpty());
    }

    void status_tellsWhatWasFound_andWhatDidNotOpen_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("damaged");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty diary") << QStringList{} << 0 << "güneş" << 0 << "Günlükte hiç kayıt yok";
        QTest::newRow("no match") << QStringList{"yağmur", "kar"} << 0 << "güneş" << 0 << "Hiçbir kayıtta bulunamadı";
        QTest::newRow("damaged entries") << QStringList{"güneş", "güneş", "güneş"} << 2 << "gunes" << 1
                                         << "1 kayıt bulundu, 2 kayıt açılamadı";
        QTest::newRow("nothing found, one damaged")
            << QStringList{"kar", "kar"} << 1 << "güneş" << 0 << "Hiçbir kayıtta bulunamadı, 1 kayıt açılamadı";
    }

    void status_tellsWhatWasFound_andWhatDidNotOpen() {
        QFETCH(QStringList, texts);
        QFETCH(int, damaged);
        QFETCH(QString, typed);
        QFETCH(int, found);
        QFETCH(QString, status);
        Desk desk;
        QList<qint64> numbers;
        for (const QString& text : texts)
            numbers << desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), text);
        // The damaged entries are the first ones written, so they are looked at last.
        for (int i = 0; i < damaged; ++i)
            desk.diary.execute(QStringLiteral("UPDATE HAYAT SET VERI = x'0102030405' WHERE SAY = %1").arg(numbers[i]));
        QVERIFY(desk.open());
        QVERIFY(desk.searchFor(typed));
        QCOMPARE(desk.status(), status);
        QCOMPARE(desk.results()->topLevelItemCount(), found);
        QVERIFY(desk.services.messages.shown().isEmpty());
    }

    void chosenResult_isShownInTheMainScreen_asAClickInTheList_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("double click") << false;
    }

    void chosenResult_isShownInTheMainScreen_asAClickInTheList() {
        QFETCH(bool, byEnter);
        Desk desk;
        desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("güneş doğdu"));
        desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("12:00:00"), QStringLiteral("öğle güneşi\nsıcak"));
        desk.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("09:00:00"), QStringLiteral("yağmur"));
        QVERIFY(desk.open());
        QVERIFY(desk.main->findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(desk.searchFor(QStringLiteral("gunes")));
        QCOMPARE(desk.results()->topLevelItemCount(), 2);

        // The second entry of the same date: only its number tells it apart in the list.
        QTreeWidgetItem* result = desk.results()->topLevelItem(0);
        if (byEnter) {
            QTest::keyClick(desk.box(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), desk.results());
            QTest::keyClick(desk.results(), Qt::Key_Return);
        } else {
            const QPoint at = desk.results()->visualItemRect(result).center();
            // A double click is a click, then a second press that the system reports as a double click.
            QTest::mouseClick(desk.results()->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(desk.main->findChild<EntryTextArea*>(QStringLiteral("YaziAlani"))->entryText().isEmpty());
            QTest::mouseDClick(desk.results()->viewport(), Qt::LeftButton, {}, at);
        }

        const QString expected =
            shown(QStringLiteral("01.06.2006"), QStringLiteral("12:00:00"), QStringLiteral("öğle güneşi\nsıcak"));
        auto* area = desk.main->findChild<EntryTextArea*>(QStringLiteral("YaziAlani"));
        QCOMPARE(area->entryText(), expected);
        QVERIFY(!desk.main->findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
        QCOMPARE(desk.list1()->currentRow(), 1);
        QCOMPARE(desk.list1()->selectedItems().size(), 1);
        QCOMPARE(desk.main->findChild<QListWidget*>(QStringLiteral("List2"))->currentRow(), 1);
        QVERIFY(desk.services.messages.shown().isEmpty());

        // Choosing the same entry in the list shows exactly the same.
        QTest::mouseClick(desk.list1()->viewport(), Qt::LeftButton, {},
                          desk.list1()->visualItemRect(desk.list1()->item(2)).center());
        QTest::mouseClick(desk.list1()->viewport(), Qt::LeftButton, {},
                          desk.list1()->visualItemRect(desk.list1()->item(1)).center());
        QCOMPARE(area->entryText(), expected);
    }

    // Enter in the text box shows the first result, or the one the user moved to in the results before coming back.
    void enterInTheBox_showsTheFirstResult_orTheOneMovedTo_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("movedDown");
        QTest::addColumn<QString>("text");
        QTest::newRow("Return, first result") << int(Qt::Key_Return) << 0 << "güneşli akşam";
        QTest::newRow("Enter of the keypad, first result") << int(Qt::Key_Enter) << 0 << "güneşli akşam";
        QTest::newRow("moved to the second result") << int(Qt::Key_Return) << 1 << "güneş doğdu";
    }

    void enterInTheBox_showsTheFirstResult_orTheOneMovedTo() {
        QFETCH(int, key);
        QFETCH(int, movedDown);
        QFETCH(QString, text);
        Desk desk;
        desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("güneş doğdu"));
        desk.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("19:00:00"), QStringLiteral("güneşli akşam"));
        QVERIFY(desk.open());
        QVERIFY(desk.searchFor(QStringLiteral("güneş")));
        QCOMPARE(desk.results()->topLevelItemCount(), 2);
        if (movedDown > 0) {
            QTest::keyClick(desk.box(), Qt::Key_Down);
            for (int step = 0; step < movedDown; ++step)
                QTest::keyClick(desk.results(), Qt::Key_Down);
            QTest::mouseClick(desk.box(), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), desk.box());
        }

        QTest::keyClick(desk.box(), Qt::Key(key));

        const bool first = movedDown == 0;
        const QString expected = shown(first ? QStringLiteral("02.06.2006") : QStringLiteral("01.06.2006"),
                                       first ? QStringLiteral("19:00:00") : QStringLiteral("08:00:00"), text);
        QCOMPARE(desk.main->findChild<EntryTextArea*>(QStringLiteral("YaziAlani"))->entryText(), expected);
        QCOMPARE(desk.list1()->currentRow(), first ? 1 : 0);
        QCOMPARE(desk.box()->text(), QStringLiteral("güneş"));
    }

    void resultDeletedSince_saysSo_andShowsNothing() {
        Desk desk;
        const qint64 number =
            desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("güneş"));
        QVERIFY(desk.open());
        QVERIFY(desk.searchFor(QStringLiteral("güneş")));
        desk.diary.database().deleteEntry(number);
        desk.main->Form_Load();
        desk.results()->setCurrentItem(desk.results()->topLevelItem(0));
        QTest::keyClick(desk.results(), Qt::Key_Enter);
        QCOMPARE(desk.status(), QStringLiteral("Bu kayıt günlükte artık yok"));
        QVERIFY(desk.main->findChild<EntryTextArea*>(QStringLiteral("YaziAlani"))->entryText().isEmpty());
    }

    // An entry edited while its result is listed: once the session hears that entries changed, the result's line is
    // the current text's, or the result goes when the words are no longer in it.
    void editedResult_isSearchedAgain_data() {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("words still there") << QStringLiteral("Irmak buz tuttu")
                                           << QStringList{QStringLiteral("01.06.2006 | 08:00:00 | Irmak buz tuttu")};
        QTest::newRow("words gone") << QStringLiteral("Deniz dalgalıydı") << QStringList{};
    }
    void editedResult_isSearchedAgain() {
        QFETCH(QString, edited);
        QFETCH(QStringList, rows);
        Desk desk;
        const qint64 number =
            desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("Irmak taştı"));
        QVERIFY(desk.open());
        QVERIFY(desk.searchFor(QStringLiteral("ırmak")));
        QCOMPARE(desk.rows(), QStringList{QStringLiteral("01.06.2006 | 08:00:00 | Irmak taştı")});
        EntryHistory(desk.diary.databasePath()).edit(*desk.fixture.key, number, {}, {}, edited, "dizüstü");
        desk.fixture.session().announceEntriesChanged(desk.main);
        QTRY_VERIFY(desk.status() != QStringLiteral("Aranıyor…"));
        QCOMPARE(desk.rows(), rows);
        QCOMPARE(desk.status(),
                 rows.isEmpty() ? QStringLiteral("Hiçbir kayıtta bulunamadı") : QStringLiteral("1 kayıt bulundu"));
    }

    void respectingMarks_isTheBoxesChoice() {
        Desk desk;
        desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("Güneş"));
        QVERIFY(desk.open());
        QVERIFY(desk.searchFor(QStringLiteral("gunes")));
        QCOMPARE(desk.status(), QStringLiteral("1 kayıt bulundu"));
        auto* respect = desk.search->findChild<QCheckBox*>(QStringLiteral("ChkIsaret"));
        QVERIFY(!respect->isChecked());
        QTest::mouseClick(respect, Qt::LeftButton);
        QTRY_COMPARE(desk.status(), QStringLiteral("Hiçbir kayıtta bulunamadı"));
        QCOMPARE(desk.results()->topLevelItemCount(), 0);
    }

    void emptiedBox_clearsResultsAndStatus() {
        Desk desk;
        desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("güneş"));
        QVERIFY(desk.open());
        QVERIFY(desk.searchFor(QStringLiteral("g")));
        QCOMPARE(desk.results()->topLevelItemCount(), 1);
        QTest::keyClick(desk.box(), Qt::Key_Backspace);
        QCOMPARE(desk.results()->topLevelItemCount(), 0);
        QVERIFY(desk.status().isEmpty());
        // No late result of the search that was running arrives afterwards.
        QTRY_VERIFY(!desk.search->hasSearchLeft());
        QCOMPARE(desk.results()->topLevelItemCount(), 0);
    }

    void newKeystroke_cancelsTheRunningSearch() {
        Desk desk;
        for (int i = 0; i < 3; ++i) {
            desk.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("elma %1").arg(i));
            desk.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("armut %1").arg(i));
        }
        QVERIFY(desk.open());
        {
            // While the diary is locked the search for "elma" waits in the store; the next keystrokes cancel it.
            SqliteConnection lock(desk.diary.databasePath());
            SqliteStatement(lock, "BEGIN EXCLUSIVE").run();
            desk.type(QStringLiteral("elma"));
            QCOMPARE(desk.status(), QStringLiteral("Aranıyor…"));
            desk.box()->selectAll();
            desk.type(QStringLiteral("armut"));
            SqliteStatement(lock, "ROLLBACK").run();
        }
        QTRY_COMPARE(desk.status(), QStringLiteral("3 kayıt bulundu"));
        // Once no search is left to end, no late result of the cancelled one can come.
        QTRY_VERIFY(!desk.search->hasSearchLeft());
        for (const QString& row : desk.rows())
            QVERIFY2(row.contains(QStringLiteral("armut")), qPrintable(row));
        QCOMPARE(desk.results()->topLevelItemCount(), 3);
    }

    void tags_standMostUsedFirst_andAChosenOneIsSearchedFor() {
        Desk desk;
        const QString date = QStringLiteral("01.06.2006");
        const QString time = QStringLiteral("08:00:00");
        desk.addEntry(date, time, QStringLiteral("#tatil başladı #İzmir'de"));
        desk.addEntry(date, time, QStringLiteral("#Tatil bitti, #deniz"));
        desk.addEntry(date, time, QStringLiteral("#izmir yine"));
        desk.addEntry(date, time, QStringLiteral("#çay"));
        desk.addEntry(QStringLiteral("02.06.2006"), time, QStringLiteral("tatil yok, #tatiller var"));
        QVERIFY(desk.open());
        QVERIFY(desk.tags()->count() == 0);
        QVERIFY(desk.buildIndex());
        QCOMPARE(MainScreen::items(desk.tags()),
                 (QStringList{QStringLiteral("#İzmir (2)"), QStringLiteral("#tatil (2)"), QStringLiteral("#çay (1)"),
                              QStringLiteral("#deniz (1)"), QStringLiteral("#tatiller (1)")}));

        QListWidgetItem* tatil = desk.tags()->item(1);
        QTest::mouseClick(desk.tags()->viewport(), Qt::LeftButton, {}, desk.tags()->visualItemRect(tatil).center());
        QCOMPARE(desk.box()->text(), QStringLiteral("#tatil"));
        QTRY_COMPARE(desk.status(), QStringLiteral("2 kayıt bulundu"));
        QCOMPARE(desk.rows(), (QStringList{QStringLiteral("01.06.2006 | 08:00:00 | #Tatil bitti, #deniz"),
                                           QStringLiteral("01.06.2006 | 08:00:00 | #tatil başladı #İzmir'de")}));

        // A new index brings the tags of the entries written since.
        desk.addEntry(date, time, QStringLiteral("#çay #Çay #deniz"));
        desk.fixture.session().announceEntriesChanged();
        QTRY_COMPARE(
            MainScreen::items(desk.tags()),
            (QStringList{QStringLiteral("#çay (2)"), QStringLiteral("#deniz (2)"), QStringLiteral("#İzmir (2)"),
                         QStringLiteral("#tatil (2)"), QStringLiteral("#tatiller (1)")}));
    }

    void missingDiary_failureIsShownInTheStatus() {
        Desk desk;
        QVERIFY(desk.open());
        QVERIFY(QFile::remove(desk.diary.databasePath()));
        QVERIFY(desk.searchFor(QStringLiteral("güneş")));
        QVERIFY2(desk.status().startsWith(QStringLiteral("Arama yapılamadı: ")), qPrintable(desk.status()));
        QVERIFY(desk.status().contains(QStringLiteral("Hata Numarası : ")));
        QCOMPARE(desk.results()->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TestGunlukteAra)
#include "tst_GunlukteAra.moc"

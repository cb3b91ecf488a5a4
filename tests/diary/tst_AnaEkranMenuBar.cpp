// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's menu bar: its menus and items found by name, in the order they stand; an item chosen by its
// access keys does what its button or command does; a button's item is enabled exactly while the button is; a
// command a capability adds stands in the menu it names; the controls keep their places under the bar.
#include "AnaEkran.h"
#include "EntryTextArea.h"
#include "MainScreen.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using namespace MainScreen;

namespace {
// The names of a menu's items in order; a separator is "-".
QStringList itemNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

QAction* item(const ScreenFixture& desk, const char* name) {
    auto* found = desk.screen().findChild<QAction*>(QLatin1String(name));
    if (!found)
        qFatal("the main screen has no item %s", name);
    return found;
}

// Presses Alt and the menu's letter in the main screen, then the item's letter in the menu that opened. The Turkish
// letters are typed with their text, as a keyboard gives them.
bool chooseByAccessKeys(const ScreenFixture& desk, Qt::Key menuKey, const QString& itemLetter) {
    QWidget* focused = desk.screen().focusWidget() ? desk.screen().focusWidget() : &desk.screen();
    QTest::keyClick(focused, menuKey, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !QTest::qWaitForWindowExposed(menu))
        return false;
    QTest::sendKeyEvent(QTest::Click, menu, Qt::Key(itemLetter.toUpper().at(0).unicode()), itemLetter, Qt::NoModifier);
    // A menu closes as soon as its letter chooses an item, having run it; a letter that chooses nothing leaves it open.
    return !QApplication::activePopupWidget();
}

// A capability's commands as they come in the table: two of one group in Günlük and Görünüm, one in Yardım.
struct AddedCommands {
    int runs = 0;
    void addTo(CommandTable& commands) {
        const auto count = [this](QWidget*) { ++runs; };
        commands.add({.name = QStringLiteral("DenemeAction"),
                      .caption = QStringLiteral("De&neme"),
                      .menu = CommandMenu::View,
                      .run = count});
        commands.add({.name = QStringLiteral("GunlukDenemeAction"),
                      .caption = QStringLiteral("&Bir deneme"),
                      .menu = CommandMenu::Diary,
                      .run = count});
        commands.startGroup();
        commands.add({.name = QStringLiteral("KapaliAction"),
                      .caption = QStringLiteral("&Kapalı"),
                      .menu = CommandMenu::View,
                      .run = count,
                      .unavailableReason = [](QWidget*) { return QStringLiteral("sözlük yok"); }});
        commands.add({.name = QStringLiteral("YardimDenemeAction"),
                      .caption = QStringLiteral("&Kılavuz"),
                      .menu = CommandMenu::Help,
                      .run = count});
    }
};
} // namespace

class TestAnaEkranMenuBar final : public QObject {
    Q_OBJECT
private slots:
    void menus_holdTheButtonsItemsAndTheCommands_inOrder() {
        ScreenFixture desk;
        AddedCommands added;
        added.addTo(desk.commands);
        QVERIFY(open(desk));
        auto* bar = desk.control<QMenuBar>("AnaEkranMenuBar");
        QStringList titles;
        for (const QAction* menu : bar->actions())
            titles << menu->menu()->objectName() + QLatin1Char(' ') + menu->text();
        QCOMPARE(titles, QStringList({"GunlukMenu &Günlük", "GorunumMenu Gö&rünüm", "AraclarMenu &Araçlar",
                                      "YardimMenu Yardı&m"}));
        QCOMPARE(itemNames(desk.control<QMenu>("GunlukMenu")),
                 QStringList({"YeniAction", "KaydetAction", "TemizleAction", "SilAction", "YazdirAction", "-",
                              "GunlukDenemeAction", "-", "CikisAction"}));
        QCOMPARE(itemNames(desk.control<QMenu>("GorunumMenu")), QStringList({"DenemeAction", "-", "KapaliAction"}));
        QCOMPARE(itemNames(desk.control<QMenu>("AraclarMenu")), QStringList({"YedekleAction", "SifreDegistirAction"}));
        QCOMPARE(itemNames(desk.control<QMenu>("YardimMenu")),
                 QStringList({"HakkindaAction", "-", "YardimDenemeAction"}));
        // A button's item shows the button's own access key beside it; the key works through the button.
        QCOMPARE(item(desk, "KaydetAction")->text(), QStringLiteral("K&aydet\tAlt+K"));
        QCOMPARE(item(desk, "YedekleAction")->text(), QStringLiteral("Y&edekle..."));
    }

    void item_chosenByItsAccessKeys_runsTheButtonsHandler_data() {
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("quitAsked");
        const QStringList none;
        QTest::newRow("Günlük > Yeni") << int(Qt::Key_G) << "y"
                                       << "Yeni Kayıt için Hazır" << none << false;
        QTest::newRow("Günlük > Kaydet") << int(Qt::Key_G) << "a"
                                         << "Boş Döküman Kaydedemezsiniz !" << none << false;
        QTest::newRow("Günlük > Çıkış") << int(Qt::Key_G) << "ç"
                                        << "" << none << true;
        QTest::newRow("Araçlar > Yedekle") << int(Qt::Key_A) << "e"
                                           << "" << QStringList({"Yedekle"}) << false;
        QTest::newRow("Araçlar > şifre") << int(Qt::Key_A) << "d"
                                         << "" << QStringList({"YonSifre"}) << false;
        QTest::newRow("Yardım > Hakkında") << int(Qt::Key_M) << "h"
                                           << "" << QStringList({"Hakkinda"}) << false;
    }

    void item_chosenByItsAccessKeys_runsTheButtonsHandler() {
        QFETCH(int, menuKey);
        QFETCH(QString, letter);
        QFETCH(QString, status);
        QFETCH(QStringList, opened);
        QFETCH(bool, quitAsked);
        ScreenFixture desk;
        QVERIFY(open(desk));
        if (quitAsked)
            desk.services.messages.answerNext(MessageAnswer::No);

        QVERIFY(chooseByAccessKeys(desk, Qt::Key(menuKey), letter));

        QCOMPARE(desk.text("LblDurum"), status.isEmpty() ? QStringLiteral("Veri Tabanı Kullanıma Hazır") : status);
        QCOMPARE(desk.navigator.opened, opened);
        QCOMPARE(desk.services.messages.shown().size(), quitAsked ? 1 : 0);
        if (quitAsked)
            QCOMPARE(desk.services.messages.shown().first().text, QStringLiteral("Çıkma istediğinize EMİNMİSİNİZ?"));
        QVERIFY(!desk.services.end.ended);
    }

    void commandItem_chosenByItsAccessKeys_runsTheCommand_andAnUnavailableOneSaysWhy() {
        ScreenFixture desk;
        AddedCommands added;
        added.addTo(desk.commands);
        QVERIFY(open(desk));

        QVERIFY(chooseByAccessKeys(desk, Qt::Key_R, QStringLiteral("n")));
        QCOMPARE(added.runs, 1);
        QVERIFY(chooseByAccessKeys(desk, Qt::Key_M, QStringLiteral("k")));
        QCOMPARE(added.runs, 2);

        // Asked as the menu opens: disabled, with the reason beside its caption; its letter chooses nothing.
        QVERIFY(!chooseByAccessKeys(desk, Qt::Key_R, QStringLiteral("k")));
        QAction* closed = item(desk, "KapaliAction");
        QVERIFY(!closed->isEnabled());
        QCOMPARE(closed->text(), QStringLiteral("&Kapalı (kullanılamıyor: sözlük yok)"));
        QApplication::activePopupWidget()->close();
        QCOMPARE(added.runs, 2);
    }

    // A command that had nothing to do when its menu last opened keeps its shortcut: once there is something to do,
    // the key runs it without the menu being opened again (as F3 after a search, with Araçlar opened before it).
    void shortcut_ofACommandUnavailableWhenTheMenuOpened_worksOnceItIsAvailable() {
        for (const bool byContextMenu : {false, true}) {
            ScreenFixture desk;
            bool available = false;
            int runs = 0;
            desk.commands.add(
                {.name = QStringLiteral("SonrakiAction"),
                 .caption = QStringLiteral("&Sonraki"),
                 .shortcut = QKeySequence(Qt::Key_F3),
                 .menu = CommandMenu::Tools,
                 .run = [&runs](QWidget*) { ++runs; },
                 .unavailableReason =
                     [&available](QWidget*) { return available ? QString() : QStringLiteral("sonuç yok"); }});
            QVERIFY(open(desk));
            if (byContextMenu) {
                QMetaObject::invokeMethod(&desk.screen(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
            } else {
                QTest::keyClick(&desk.screen(), Qt::Key_A, Qt::AltModifier);
            }
            QTRY_VERIFY(QApplication::activePopupWidget());
            QVERIFY(!item(desk, "SonrakiAction")->isEnabled());
            QApplication::activePopupWidget()->close();

            available = true;
            QTest::keyClick(desk.screen().focusWidget() ? desk.screen().focusWidget() : &desk.screen(), Qt::Key_F3);
            QVERIFY2(runs == 1, byContextMenu ? "after the context menu" : "after the menu bar");
            QCOMPARE(item(desk, "SonrakiAction")->text(), QStringLiteral("&Sonraki\tF3"));
        }
    }

    // Reading an entry switches "&Kaydet" off, and its item with it, until "&Yeni"; without a printer "Yaz&dır" and
    // its item are off for good. A disabled item's letter does nothing.
    void buttonItems_areEnabledExactlyWhileTheirButtonsAre() {
        ScreenFixture desk;
        desk.services.printing.printerName.reset();
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("10:00:00"), QStringLiteral("okunan"));
        QVERIFY(open(desk));
        const auto follows = [&desk](const char* itemName, const char* button) {
            return item(desk, itemName)->isEnabled() == desk.control(button)->isEnabled();
        };
        QVERIFY(item(desk, "KaydetAction")->isEnabled());
        QVERIFY(!item(desk, "YazdirAction")->isEnabled());
        QVERIFY(follows("YazdirAction", "Command8"));

        clickItem(desk, 0);
        QVERIFY(!desk.control("Command1")->isEnabled());
        QVERIFY(follows("KaydetAction", "Command1"));
        const QString shown = area(desk)->entryText();
        QVERIFY(!chooseByAccessKeys(desk, Qt::Key_G, QStringLiteral("a")));
        QApplication::activePopupWidget()->close();
        QCOMPARE(area(desk)->entryText(), shown);
        QVERIFY(desk.services.messages.shown().isEmpty());

        QVERIFY(chooseByAccessKeys(desk, Qt::Key_G, QStringLiteral("y")));
        QVERIFY(desk.control("Command1")->isEnabled());
        QVERIFY(follows("KaydetAction", "Command1"));
        for (const auto& [itemName, button] : {std::pair{"YeniAction", "Command4"},
                                               {"TemizleAction", "Command2"},
                                               {"SilAction", "Command5"},
                                               {"CikisAction", "Command7"},
                                               {"YedekleAction", "Command9"},
                                               {"SifreDegistirAction", "Command3"},
                                               {"HakkindaAction", "Command6"}})
            QVERIFY2(follows(itemName, button), itemName);
    }

    // The bar stands at the top of the window and the client area fills the rest; the controls' places are measured
    // from the client area's corner (tst_AnaEkran holds them), so they stand under the bar, none behind it.
    void clientArea_fillsTheWindowUnderTheBar() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        desk.screen().showNormal();
        desk.screen().resize(1016, 700);
        QTRY_COMPARE(desk.screen().height(), 700);
        const QWidget* bar = desk.control("AnaEkranMenuBar");
        QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(bar->width(), 1016);
        QCOMPARE(clientArea(desk)->geometry(), QRect(0, bar->height(), 1016, 700 - bar->height()));
        QCOMPARE(desk.control("Label1")->mapTo(&desk.screen(), QPoint(0, 0)), QPoint(16, bar->height() + 16));
    }
};

QTEST_MAIN(TestAnaEkranMenuBar)
#include "tst_AnaEkranMenuBar.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The search as the program opens it: Ctrl+F and the context menu of the main screen, one search screen at a time,
// the session's key after a password change, and nothing left holding the key once the session ends.
#include "ProgramFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QtTest>

namespace {
QWidgetList visibleScreens(const QString& name) {
    return ProgramFixture::visibleScreens(name);
}

QWidget* screen(const QString& name) {
    return ProgramFixture::screen(name);
}

QString status() {
    QWidget* search = screen(QStringLiteral("GunlukteAra"));
    return search ? search->findChild<QLabel*>(QStringLiteral("LblDurum"))->text() : QString();
}

bool searchFor(const QString& text) {
    QWidget* search = screen(QStringLiteral("GunlukteAra"));
    if (!search)
        return false;
    search->findChild<QLineEdit*>(QStringLiteral("TxtAra"))->setText(text);
    return QTest::qWaitFor([] { return !status().isEmpty() && status() != QStringLiteral("Aranıyor…"); });
}

// A point of the main screen's client area where no control stands.
QPoint freeBackground(QWidget* client) {
    for (int y = client->height() - 1; y > 0; y -= 7)
        for (int x = 1; x < client->width(); x += 7)
            if (!client->childAt(x, y))
                return {x, y};
    return {};
}
} // namespace

class TestSearchInProgram final : public QObject {
    Q_OBJECT
private slots:
    void ctrlF_opensTheSearchScreenOnce_withTheFocusInItsBox() {
        ProgramFixture fixture;
        QVERIFY(fixture.openMain());
        QWidget* main = fixture.main();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
        QWidget* search = screen(QStringLiteral("GunlukteAra"));
        QVERIFY(search);
        QTRY_COMPARE(QApplication::activeWindow(), search);
        QTRY_COMPARE(QApplication::focusWidget(), search->findChild<QLineEdit*>(QStringLiteral("TxtAra")));

        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(visibleScreens(QStringLiteral("GunlukteAra")).size(), 1);
        QCOMPARE(screen(QStringLiteral("GunlukteAra")), search);
    }

    void contextMenu_ofTheListAndTheBackground_opensTheSearch_data() {
        QTest::addColumn<bool>("onList");
        QTest::newRow("entry list") << true;
        QTest::newRow("free background") << false;
    }

    void contextMenu_ofTheListAndTheBackground_opensTheSearch() {
        QFETCH(bool, onList);
        ProgramFixture fixture;
        QVERIFY(fixture.openMain());
        QWidget* main = fixture.main();
        QVERIFY(QTest::qWaitForWindowActive(main));

        auto* client = main->findChild<QWidget*>(QStringLiteral("AnaEkranClientArea"));
        QWidget* target = onList ? main->findChild<QListWidget*>(QStringLiteral("List1"))->viewport() : client;
        const QPoint at = onList ? QPoint(10, 10) : freeBackground(client);
        QVERIFY(!at.isNull());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);

        auto* menu = main->findChild<QMenu*>(QStringLiteral("AnaEkranMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList captions;
        for (const QAction* action : menu->actions())
            captions << action->text();
        QCOMPARE(captions,
                 (QStringList{QStringLiteral("Düzen&le (kullanılamıyor: gösterilen bir kayıt yok)\tCtrl+D"),
                              QStringLiteral("&Geçmiş... (kullanılamıyor: gösterilen bir kayıt yok)"),
                              QString(),
                              QStringLiteral("Günlükte &Ara\tCtrl+F"),
                              QStringLiteral("Son&raki sonuç (kullanılamıyor: açık bir aramanın sonucu yok)\tF3"),
                              QStringLiteral("Ö&nceki sonuç (kullanılamıyor: açık bir aramanın sonucu yok)\tShift+F3"),
                              QString(),
                              QStringLiteral("Takvi&m...\tCtrl+T"),
                              QStringLiteral("İstat&istik..."),
                              QString(),
                              QStringLiteral("&Dışa aktar...\tCtrl+E"),
                              QStringLiteral("İçe ak&tar...\tCtrl+I"),
                              QString(),
                              QStringLiteral("&Otomatik yedekleme..."),
                              QStringLiteral("E&şitleme..."),
                              QString(),
                              QStringLiteral("&Kilitle\tCtrl+L"),
                              QStringLiteral("Kilitleme &süresi..."),
                              QString(),
                              QStringLiteral("&Yazım denetimi")}));
        QStringList shortcuts;
        for (const QAction* action : menu->actions())
            shortcuts << action->shortcut().toString(QKeySequence::PortableText);
        QCOMPARE(shortcuts, (QStringList{QStringLiteral("Ctrl+D"),
                                         QString(),
                                         QString(),
                                         QStringLiteral("Ctrl+F"),
                                         QStringLiteral("F3"),
                                         QStringLiteral("Shift+F3"),
                                         QString(),
                                         QStringLiteral("Ctrl+T"),
                                         QString(),
                                         QString(),
                                         QStringLiteral("Ctrl+E"),
                                         QStringLiteral("Ctrl+I"),
                                         QString(),
                                         QString(),
                                         QString(),
                                         QString(),
                                         QStringLiteral("Ctrl+L"),
                                         QString(),
                                         QString(),
                                         QString()}));
        QAction* item = menu->actions().at(3);
        QCOMPARE(item->text(), QStringLiteral("Günlükte &Ara\tCtrl+F"));
        QVERIFY(!screen(QStringLiteral("GunlukteAra")));
        item->trigger();
        menu->close();
        QVERIFY(screen(QStringLiteral("GunlukteAra")));
    }

    void passwordChange_theOpenSearchGoesOnWithTheNewKey() {
        ProgramFixture fixture;
        for (const QString& text : {QStringLiteral("Güneş"), QStringLiteral("güneşli"), QStringLiteral("kar")})
            fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), text);
        QVERIFY(fixture.openMain());
        fixture.runCommand(QStringLiteral("GunlukteAraAction"));
        QVERIFY(searchFor(QStringLiteral("gunes")));
        QCOMPARE(status(), QStringLiteral("2 kayıt bulundu"));

        fixture.replaceSessionKey(fixture.diary.database().changePassword(*fixture.key, QStringLiteral("yeni şifre")));
        QVERIFY(searchFor(QStringLiteral("güneş")));
        QCOMPARE(status(), QStringLiteral("2 kayıt bulundu"));
    }

    void returnToLogin_closesTheSearch_andNothingKeepsTheKey() {
        ProgramFixture fixture;
        fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("güneş"));
        const std::weak_ptr<const DiaryKey> held = fixture.key;
        QVERIFY(fixture.openMain());
        fixture.key.reset();
        fixture.runCommand(QStringLiteral("GunlukteAraAction"));
        QVERIFY(searchFor(QStringLiteral("güneş")));
        // A search still running when the session ends lets go of the key too.
        screen(QStringLiteral("GunlukteAra"))
            ->findChild<QLineEdit*>(QStringLiteral("TxtAra"))
            ->setText(QStringLiteral("gün"));

        fixture.returnToLogin();
        QVERIFY(!screen(QStringLiteral("GunlukteAra")));
        QTRY_VERIFY(held.expired());
        QVERIFY(screen(QStringLiteral("GirisEkrani")));
    }

    // A lock in the middle of a long search lets go of the key at once: the search is stopped and waited for.
    void lock_duringALongSearch_theKeyGoesAtOnce() {
        ProgramFixture fixture;
        std::vector<NewEntry> many;
        for (int i = 0; i < 20000; ++i)
            many.push_back(
                {QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QByteArray::number(i) + " güneş"});
        fixture.diary.database().addEntries(*fixture.key, many);
        const std::weak_ptr<const DiaryKey> held = fixture.key;
        QVERIFY(fixture.openMain());
        fixture.key.reset();
        fixture.runCommand(QStringLiteral("GunlukteAraAction"));
        screen(QStringLiteral("GunlukteAra"))
            ->findChild<QLineEdit*>(QStringLiteral("TxtAra"))
            ->setText(QStringLiteral("güneş"));
        fixture.lock();
        QVERIFY(fixture.isLocked());
        QVERIFY(held.expired());
    }
};

QTEST_MAIN(TestSearchInProgram)
#include "tst_SearchInProgram.moc"

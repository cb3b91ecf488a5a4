// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's menu bar with the program's own commands: every command of every capability stands in the menu
// it names, and no access key in the bar or in a menu stands for two things.
#include "ProgramFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

namespace {
QMenuBar* menuBar(const ProgramFixture& fixture) {
    return fixture.main()->findChild<QMenuBar*>(QStringLiteral("AnaEkranMenuBar"));
}

// The names of a menu's items in order; a separator is "-".
QStringList itemNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

QString keyOf(const QString& caption) {
    return QKeySequence::mnemonic(caption).toString();
}

const QMap<CommandMenu, QString> kMenuNames = {{CommandMenu::Diary, QStringLiteral("GunlukMenu")},
                                               {CommandMenu::View, QStringLiteral("GorunumMenu")},
                                               {CommandMenu::Tools, QStringLiteral("AraclarMenu")},
                                               {CommandMenu::Help, QStringLiteral("YardimMenu")}};
} // namespace

class TestMainMenuBar final : public QObject {
    Q_OBJECT
private slots:
    void everyCommand_standsInTheMenuItNames_inTheOrderOfTheTable() {
        ProgramFixture fixture;
        QVERIFY(fixture.openMain());
        QStringList commands;
        QMap<QString, QStringList> expected;
        for (const CommandTable::Item& item : fixture.program.commands().items()) {
            commands << item.command.name;
            expected[kMenuNames[item.command.menu]] << item.command.name;
        }
        QVERIFY(commands.size() >= 10);
        for (const QString& menu : kMenuNames) {
            QStringList shown = itemNames(fixture.main()->findChild<QMenu*>(menu));
            shown.removeIf([&commands](const QString& name) { return !commands.contains(name); });
            QCOMPARE(shown, expected.value(menu));
        }
    }

    void diaryAndToolsMenus_holdTheButtonsAndTheCapabilities() {
        ProgramFixture fixture;
        QVERIFY(fixture.openMain());
        QCOMPARE(itemNames(fixture.main()->findChild<QMenu*>(QStringLiteral("GunlukMenu"))),
                 QStringList({"YeniAction", "KaydetAction", "TemizleAction", "SilAction", "YazdirAction", "-",
                              "DuzenleAction", "GecmisAction", "-", "DisaAktarAction", "IceAktarAction", "-",
                              "KilitleAction", "-", "CikisAction"}));
        QCOMPARE(
            itemNames(fixture.main()->findChild<QMenu*>(QStringLiteral("AraclarMenu"))),
            QStringList({"GunlukteAraAction", "SonrakiSonucAction", "OncekiSonucAction", "-", "OtomatikYedeklemeAction",
                         "EsitlemeAction", "-", "KilitSuresiAction", "KurtarmaAnahtariAction", "-",
                         "YazimDenetimiAction", "-", "YedekleAction", "SifreDegistirAction"}));
        QCOMPARE(itemNames(fixture.main()->findChild<QMenu*>(QStringLiteral("YardimMenu"))),
                 QStringList({"HakkindaAction"}));
    }

    // Alt and a menu's letter opens only that menu and presses no button of the screen; within a menu each letter
    // chooses one item.
    void accessKeys_eachStandForOneThing() {
        ProgramFixture fixture;
        QVERIFY(fixture.openMain());
        QStringList windowKeys;
        for (const QPushButton* button : fixture.main()->findChildren<QPushButton*>())
            windowKeys << keyOf(button->text());
        for (const QAction* menu : menuBar(fixture)->actions()) {
            const QString key = keyOf(menu->text());
            QVERIFY2(!key.isEmpty() && !windowKeys.contains(key), qPrintable(menu->text()));
            windowKeys << key;
            QStringList itemKeys;
            for (const QAction* action : menu->menu()->actions()) {
                if (action->isSeparator())
                    continue;
                const QString itemKey = keyOf(action->text());
                QVERIFY2(!itemKey.isEmpty() && !itemKeys.contains(itemKey), qPrintable(action->text()));
                itemKeys << itemKey;
            }
        }
    }
};

QTEST_MAIN(TestMainMenuBar)
#include "tst_MainMenuBar.moc"

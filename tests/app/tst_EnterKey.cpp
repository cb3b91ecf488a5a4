// SPDX-License-Identifier: GPL-3.0-or-later
// Enter, or the keypad's Enter, on a focused button presses that button, on every screen that has buttons.
#include "ScreensByName.h"

#include <QPushButton>
#include <QtTest>

namespace {
// Opens the screen named `name`, makes it the active window and records the names of the buttons it clicks.
bool openRecordingClicks(ScreenFixture& fixture, const QString& name, QStringList& clicked) {
    if (!openScreen(fixture, name) || !fixture.activate())
        return false;
    for (QPushButton* each : fixture.screen().findChildren<QPushButton*>())
        QObject::connect(each, &QPushButton::clicked, &fixture.screen(),
                         [&clicked, each] { clicked << each->objectName(); });
    return true;
}
} // namespace

class TestEnterKey final : public QObject {
    Q_OBJECT
private slots:
    void enterOnAFocusedButton_pressesIt_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        const QList<std::pair<const char*, QStringList>> buttons = {
            {"AnaEkran",
             {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7", "Command8",
              "Command9"}},
            {"YonSifre", {"Command1", "Command2"}},
            {"Yedekle", {"Command1", "Command2", "Command3"}},
            {"Hakkinda", {"Command1"}},
            {"GirisEkrani", {"Command1", "Command2"}},
            {"Sifreilk", {"Command1", "Command2"}},
        };
        for (const auto& [screen, names] : buttons) {
            for (const QString& button : names) {
                QTest::addRow("%s.%s, Enter", screen, qPrintable(button))
                    << QString::fromLatin1(screen) << button << int(Qt::Key_Return);
                QTest::addRow("%s.%s, keypad Enter", screen, qPrintable(button))
                    << QString::fromLatin1(screen) << button << int(Qt::Key_Enter);
            }
        }
    }

    void enterOnAFocusedButton_pressesIt() {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(int, key);
        QStringList clicked;
        ScreenFixture fixture;
        QVERIFY(openRecordingClicks(fixture, screen, clicked));
        auto* target = fixture.control<QPushButton>(qPrintable(button));
        QVERIFY(target->isEnabled());
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);

        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        QCOMPARE(clicked, QStringList{button});
    }

    // Screens without a default button: Enter in a box presses nothing.
    void enterInABox_pressesNothingWithoutADefaultButton_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::newRow("AnaEkran.TxtTarih") << "AnaEkran"
                                           << "TxtTarih";
        QTest::newRow("AnaEkran.TxtSaat") << "AnaEkran"
                                          << "TxtSaat";
        QTest::newRow("YonSifre.Text3") << "YonSifre"
                                        << "Text3";
        QTest::newRow("Sifreilk.Text1, before Text2 had the focus") << "Sifreilk"
                                                                    << "Text1";
    }

    void enterInABox_pressesNothingWithoutADefaultButton() {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QStringList clicked;
        ScreenFixture fixture;
        QVERIFY(openRecordingClicks(fixture, screen, clicked));
        QWidget* target = fixture.control(qPrintable(box));
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(clicked, QStringList());
    }
};

QTEST_MAIN(TestEnterKey)
#include "tst_EnterKey.moc"

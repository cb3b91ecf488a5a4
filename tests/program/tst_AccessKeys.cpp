// SPDX-License-Identifier: GPL-3.0-or-later
// Access keys with two screens open: the main screen and one opened from it. Whichever of the two is in front, each
// of its access keys presses its own button, never one of the other screen's, with a printer installed or not.
#include "ProgramFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QtTest>

namespace {
struct AccessKey {
    Qt::Key key;
    const char* button; // nullptr: the key presses nothing
};

const QList<AccessKey> kMainKeysWithPrinter = {
    {Qt::Key_K, "Command1"}, {Qt::Key_T, "Command2"},        {Qt::Key(0x015E), "Command3"} /* Ş */,
    {Qt::Key_Y, "Command4"}, {Qt::Key_S, "Command5"},        {Qt::Key_H, "Command6"},
    {Qt::Key_D, "Command8"}, {Qt::Key_Ccedilla, "Command7"},
};
// Without a printer "Yaz&dır" is disabled, and Alt+D presses nothing on the main screen.
const QList<AccessKey> kMainKeysWithoutPrinter = {
    {Qt::Key_K, "Command1"}, {Qt::Key_T, "Command2"}, {Qt::Key(0x015E), "Command3"}, {Qt::Key_Y, "Command4"},
    {Qt::Key_S, "Command5"}, {Qt::Key_H, "Command6"}, {Qt::Key_D, nullptr},          {Qt::Key_Ccedilla, "Command7"},
};

struct Beside {
    const char* screen;
    QList<AccessKey> keys;
};

const QList<Beside> kBesideMain = {
    {"YonSifre", {{Qt::Key_D, "Command1"}, {Qt::Key_V, "Command2"}}},
    {"Yedekle", {{Qt::Key_Y, "Command1"}, {Qt::Key_D, "Command2"}, {Qt::Key_Ccedilla, "Command3"}}},
    {"Hakkinda", {{Qt::Key_T, "Command1"}}},
    {"Zevrat", {}},
    {"DisaAktar",
     {{Qt::Key_G, "OptTumu"},
      {Qt::Key_R, "OptAralik"},
      {Qt::Key_M, "OptMetin"},
      {Qt::Key_P, "OptPdf"},
      {Qt::Key_D, "Command1"},
      {Qt::Key_K, "Command2"}}},
    {"IceAktar", {{Qt::Key_D, "Command1"}, {Qt::Key_K, "Command3"}}},
};

void openBesideMain(ProgramFixture& fixture, const QString& screen) {
    DiaryProgram& program = fixture.program;
    if (screen == QLatin1String("YonSifre"))
        program.openPasswordChange();
    else if (screen == QLatin1String("Yedekle"))
        program.openBackup();
    else if (screen == QLatin1String("Hakkinda"))
        program.openAbout();
    else if (screen == QLatin1String("DisaAktar"))
        fixture.runCommand(QStringLiteral("DisaAktarAction"));
    else if (screen == QLatin1String("IceAktar"))
        fixture.runCommand(QStringLiteral("IceAktarAction"));
    else
        program.openCredits();
}

QString keyName(Qt::Key key) {
    return QKeySequence(QKeyCombination(Qt::AltModifier, key)).toString();
}
} // namespace

class TestAccessKeys final : public QObject {
    Q_OBJECT
private slots:
    void accessKey_pressesTheFrontScreensOwnButton_data() {
        QTest::addColumn<QString>("beside");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QString>("front");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        for (const Beside& other : kBesideMain) {
            for (const bool printer : {true, false}) {
                const char* printerState = printer ? "printer" : "no printer";
                for (const AccessKey& key : other.keys)
                    QTest::addRow("%s in front of AnaEkran, %s, %s", other.screen, printerState,
                                  qPrintable(keyName(key.key)))
                        << other.screen << printer << other.screen << int(key.key)
                        << QStringLiteral("%1.%2").arg(other.screen, key.button);
                for (const AccessKey& key : printer ? kMainKeysWithPrinter : kMainKeysWithoutPrinter)
                    QTest::addRow("AnaEkran in front of %s, %s, %s", other.screen, printerState,
                                  qPrintable(keyName(key.key)))
                        << other.screen << printer << QStringLiteral("AnaEkran") << int(key.key)
                        << (key.button ? QStringLiteral("AnaEkran.%1").arg(key.button) : QString());
            }
        }
    }

    void accessKey_pressesTheFrontScreensOwnButton() {
        QFETCH(QString, beside);
        QFETCH(bool, printer);
        QFETCH(QString, front);
        QFETCH(int, key);
        QFETCH(QString, pressed);
        ProgramFixture fixture;
        // A backup to restore, so that every button of the backup screen is there to be pressed.
        fixture.diary.database().addBackupStamp(QStringLiteral("01.05.2006 - 10:00:00"));
        if (!printer)
            fixture.fakes.printing.printerName.reset();
        QVERIFY(fixture.openMain());
        openBesideMain(fixture, beside);
        QWidget* main = fixture.main();
        QWidget* other = ProgramFixture::screen(beside);
        QVERIFY(other);

        QStringList pressedNow;
        QStringList clicked;
        for (QWidget* screen : {main, other}) {
            for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
                const QString name = screen->objectName() + QLatin1Char('.') + button->objectName();
                connect(button, &QAbstractButton::pressed, this, [&pressedNow, name] { pressedNow << name; });
                connect(button, &QAbstractButton::clicked, this, [&clicked, name] { clicked << name; });
            }
        }
        QWidget* inFront = front == QLatin1String("AnaEkran") ? main : other;
        inFront->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inFront));

        // The key as a keyboard sends it, with its letter: QTest's own table knows no letter beyond ASCII.
        QTest::sendKeyEvent(QTest::Click, inFront->windowHandle(), Qt::Key(key), QString(QChar(key)).toLower(),
                            Qt::AltModifier);

        // A button pressed by its access key goes down at once and clicks after a short animation; a key that pressed
        // no button now clicks none later.
        QCOMPARE(pressedNow.join(QStringLiteral(", ")), pressed);
        if (!pressed.isEmpty())
            QTRY_VERIFY(!clicked.isEmpty());
        QCOMPARE(clicked.join(QStringLiteral(", ")), pressed);
    }
};

QTEST_MAIN(TestAccessKeys)
#include "tst_AccessKeys.moc"

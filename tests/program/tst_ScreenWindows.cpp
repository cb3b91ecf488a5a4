// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the screens opened from the main screen: Esc closes the program's own screens as it closes a dialog
// and leaves the described ones alone; a minimised screen opened again comes back in front; the fixed tool windows
// offer no minimise or maximise box.
#include "ProgramFixture.h"

#include <QApplication>
#include <QtTest>

namespace {
// The program's own screens and the command of the main screen that opens each.
const QList<std::pair<const char*, const char*>> kOwnScreens = {
    {"GunlukteAra", "GunlukteAraAction"},
    {"Takvim", "TakvimAction"},
    {"Istatistik", "IstatistikAction"},
    {"DisaAktar", "DisaAktarAction"},
    {"IceAktar", "IceAktarAction"},
    {"Esitleme", "EsitlemeAction"},
    {"OtomatikYedekleme", "OtomatikYedeklemeAction"},
};
// The described screens that the main screen's buttons and banner open.
const QStringList kFixedToolWindows = {"YonSifre", "Yedekle", "Hakkinda", "Zevrat"};

// Opens `screen` the way the main screen does: through its button's way into the program object, or its command.
void openFromMain(ProgramFixture& fixture, const QString& screen) {
    DiaryProgram& program = fixture.program;
    if (screen == QLatin1String("YonSifre"))
        program.openPasswordChange();
    else if (screen == QLatin1String("Yedekle"))
        program.openBackup();
    else if (screen == QLatin1String("Hakkinda"))
        program.openAbout();
    else if (screen == QLatin1String("Zevrat"))
        program.openCredits();
    else
        for (const auto& [name, command] : kOwnScreens)
            if (screen == QLatin1String(name))
                fixture.runCommand(QLatin1String(command));
}

// The screen open and active beside the main screen, or nothing.
QWidget* openActive(ProgramFixture& fixture, const QString& screen) {
    if (!fixture.openMain())
        return nullptr;
    openFromMain(fixture, screen);
    QWidget* window = screen == QLatin1String("AnaEkran") ? fixture.main() : ProgramFixture::screen(screen);
    if (!window)
        return nullptr;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}
} // namespace

class TestScreenWindows final : public QObject {
    Q_OBJECT
private slots:
    void escape_closesTheProgramsOwnScreens_notTheDescribedOnes_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("closes");
        for (const auto& [name, command] : kOwnScreens)
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const QString& name : kFixedToolWindows + QStringList{"AnaEkran"})
            QTest::newRow(qPrintable(name)) << name << false;
    }

    void escape_closesTheProgramsOwnScreens_notTheDescribedOnes() {
        QFETCH(QString, screen);
        QFETCH(bool, closes);
        ProgramFixture fixture;
        QWidget* window = openActive(fixture, screen);
        QVERIFY(window);
        const QString focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();

        // As the keyboard sends it: to the control that has the focus in the active window.
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);

        if (closes) {
            QTRY_VERIFY2(ProgramFixture::visibleScreens(screen).isEmpty(), qPrintable(focused));
        } else {
            QCoreApplication::processEvents();
            QCOMPARE(ProgramFixture::visibleScreens(screen).size(), 1);
        }
        QVERIFY(fixture.main());
        QVERIFY(fixture.fakes.messages.shown().isEmpty());
    }

    void minimisedScreen_openedAgain_comesBackNormalAndActive_data() {
        QTest::addColumn<QString>("screen");
        for (const QString& name : kFixedToolWindows + QStringList{"GunlukteAra", "Takvim"})
            QTest::newRow(qPrintable(name)) << name;
    }

    void minimisedScreen_openedAgain_comesBackNormalAndActive() {
        QFETCH(QString, screen);
        ProgramFixture fixture;
        QWidget* window = openActive(fixture, screen);
        QVERIFY(window);
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        fixture.main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.main()));

        openFromMain(fixture, screen);

        QCOMPARE(ProgramFixture::visibleScreens(screen), QWidgetList({window}));
        QTRY_VERIFY(!window->isMinimized());
        QCOMPARE(window->windowState(), Qt::WindowNoState);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void fixedToolWindows_haveACloseBox_butNoMinimiseOrMaximiseBox_data() {
        QTest::addColumn<QString>("screen");
        for (const QString& name : kFixedToolWindows)
            QTest::newRow(qPrintable(name)) << name;
    }

    void fixedToolWindows_haveACloseBox_butNoMinimiseOrMaximiseBox() {
        QFETCH(QString, screen);
        ProgramFixture fixture;
        QWidget* window = openActive(fixture, screen);
        QVERIFY(window);
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool));
        QVERIFY(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(window->minimumSize(), window->maximumSize());
    }
};

QTEST_MAIN(TestScreenWindows)
#include "tst_ScreenWindows.moc"

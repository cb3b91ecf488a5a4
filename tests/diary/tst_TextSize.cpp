// SPDX-License-Identifier: GPL-3.0-or-later
// The size of the main screen's reading text: keys, the wheel, the bounds, and the size kept from one login to the
// next under the diary key.
#include "DiarySchema.h"
#include "DiarySettings.h"
#include "EntryTextArea.h"
#include "ProgramFixture.h"
#include "TextSize.h"

#include <QLabel>
#include <QListWidget>
#include <QWheelEvent>
#include <QtTest>

namespace {
const QString kPassword = ProgramFixture::kPassword;

EntryTextArea* areaOf(const ProgramFixture& fixture) {
    return fixture.main()->findChild<EntryTextArea*>(QStringLiteral("YaziAlani"));
}

QListWidget* listOf(const ProgramFixture& fixture) {
    return fixture.main()->findChild<QListWidget*>(QStringLiteral("List1"));
}

// The size the text area shows, after checking that the entry list shows the same.
double shownPoints(const ProgramFixture& fixture) {
    const double area = areaOf(fixture)->font().pointSizeF();
    return listOf(fixture)->font().pointSizeF() == area ? area : -1;
}

QString noticeOf(const ProgramFixture& fixture) {
    return fixture.main()->findChild<QLabel*>(QStringLiteral("LblBildirim"))->text();
}

void press(const ProgramFixture& fixture, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(areaOf(fixture), key, Qt::ControlModifier);
}

// A turn of the wheel over `widget`'s viewport by `eighths` of a degree, with `modifiers` held.
void turnWheel(QAbstractScrollArea* widget, int eighths, Qt::KeyboardModifiers modifiers) {
    QWidget* viewport = widget->viewport();
    const QPointF at(viewport->rect().center());
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

bool loggedIn(ProgramFixture& fixture) {
    return fixture.logIn(kPassword) && QTest::qWaitForWindowActive(fixture.main());
}
} // namespace

class TestTextSize final : public QObject {
    Q_OBJECT
private slots:
    // Whole points from the usual 8.25, between 8 and 36.
    void steps_goByWholePoints_withinTheBounds_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("larger");
        QTest::addColumn<double>("smaller");
        QTest::newRow("usual") << 8.25 << 9.0 << 8.0;
        QTest::newRow("smallest") << 8.0 << 9.0 << 8.0;
        QTest::newRow("whole") << 12.0 << 13.0 << 11.0;
        QTest::newRow("largest") << 36.0 << 36.0 << 35.0;
    }
    void steps_goByWholePoints_withinTheBounds() {
        QFETCH(double, from);
        QFETCH(double, larger);
        QFETCH(double, smaller);
        QCOMPARE(TextSize::largerThan(from), larger);
        QCOMPARE(TextSize::smallerThan(from), smaller);
    }

    void keptText_outsideTheBounds_isTheUsualSize_data() {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<double>("points");
        QTest::newRow("in range") << "14" << 14.0;
        QTest::newRow("smallest") << "8" << 8.0;
        QTest::newRow("too small") << "7.5" << 8.25;
        QTest::newRow("too large") << "37" << 8.25;
        QTest::newRow("no number") << "büyük" << 8.25;
    }
    void keptText_outsideTheBounds_isTheUsualSize() {
        QFETCH(QString, kept);
        QFETCH(double, points);
        QCOMPARE(TextSize::fromKept(kept), points);
    }

    void keys_makeTheTextLargerSmallerAndUsual_withinTheBounds() {
        ProgramFixture fixture;
        QVERIFY(loggedIn(fixture));
        QCOMPARE(shownPoints(fixture), 8.25);
        press(fixture, Qt::Key_Plus);
        QCOMPARE(shownPoints(fixture), 9.0);
        press(fixture, Qt::Key_Equal);
        QCOMPARE(shownPoints(fixture), 10.0);
        press(fixture, Qt::Key_Minus);
        QCOMPARE(shownPoints(fixture), 9.0);
        press(fixture, Qt::Key_0);
        QCOMPARE(shownPoints(fixture), 8.25);
        press(fixture, Qt::Key_Minus, 3);
        QCOMPARE(shownPoints(fixture), 8.0);
        press(fixture, Qt::Key_Plus, 30);
        QCOMPARE(shownPoints(fixture), 36.0);
        QCOMPARE(noticeOf(fixture), QString());
    }

    // Ctrl and the wheel, over the text area or the entry list, one step a notch; the plain wheel scrolls.
    void ctrlWheel_overTheAreaOrTheList_stepsTheSize() {
        ProgramFixture fixture;
        QVERIFY(loggedIn(fixture));
        turnWheel(areaOf(fixture), 120, Qt::NoModifier);
        QCOMPARE(shownPoints(fixture), 8.25);
        turnWheel(areaOf(fixture), 240, Qt::ControlModifier);
        QCOMPARE(shownPoints(fixture), 10.0);
        // A touchpad turns in small parts: a notch's worth makes one step.
        turnWheel(listOf(fixture), -60, Qt::ControlModifier);
        QCOMPARE(shownPoints(fixture), 10.0);
        turnWheel(listOf(fixture), -60, Qt::ControlModifier);
        QCOMPARE(shownPoints(fixture), 9.0);
    }

    void size_isKeptAcrossALogin() {
        ProgramFixture fixture;
        QVERIFY(loggedIn(fixture));
        press(fixture, Qt::Key_Plus, 6);
        QCOMPARE(shownPoints(fixture), 14.0);
        fixture.lock();
        QVERIFY(fixture.isLocked());
        QVERIFY(loggedIn(fixture));
        QCOMPARE(shownPoints(fixture), 14.0);
        // Kept sealed under the diary key for its name.
        QCOMPARE(DiarySettings::read(fixture.diary.database(), *fixture.key, TextSize::kSettingName),
                 std::optional(QStringLiteral("14")));
        QCOMPARE(noticeOf(fixture), QString());
    }

    // A size that does not open for its name under the diary key (written by someone without the password, or
    // moved from another setting) is not taken: the usual size, and the notice line says why.
    void tamperedSize_isRefused_andSaid_data() {
        QTest::addColumn<bool>("underAnotherKey");
        QTest::newRow("under another key") << true;
        QTest::newRow("moved from another setting") << false;
    }
    void tamperedSize_isRefused_andSaid() {
        QFETCH(bool, underAnotherKey);
        ProgramFixture fixture;
        const DiaryKeyPtr key = underAnotherKey ? DiaryKey::random() : fixture.key;
        const QString place = underAnotherKey ? TextSize::kSettingName : QStringLiteral("KILIT_DAKIKA");
        fixture.diary.database().writeSealedSetting(TextSize::kSettingName,
                                                    Vault::Kodla(*key, QStringLiteral("30"), settingPlace(place)));
        QVERIFY(loggedIn(fixture));
        QCOMPARE(shownPoints(fixture), 8.25);
        QVERIFY2(
            noticeOf(fixture).startsWith(QStringLiteral("Yazı boyutu ayarı açılamadı, olağan boyut kullanılıyor: ")),
            qPrintable(noticeOf(fixture)));
    }
};

QTEST_MAIN(TestTextSize)
#include "tst_TextSize.moc"

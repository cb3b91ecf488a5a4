// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's controls: the record count keeps its place and shows every digit of any count; a status line too
// long for its place is shown whole when the pointer rests on it.
#include "AnaEkranControls.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QtTest>

// Builds the main screen's controls into a bare window, without the screen itself, and checks two
// labels. The count test compares text, font metrics and geometry without ever showing the window,
// while the status test shows it, sends a tooltip event and reads the tip back. Each test takes
// its rows from the slot of the same name ending in _data, and every row gets its own window and
// controls.
class TestAnaEkranControls final : public QObject {
    Q_OBJECT
private slots:
    void entryCount_isShownWhole_atItsPlace_data() {
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("none") << qsizetype(0);
        QTest::newRow("twelve") << qsizetype(12);
        // This row and the next stand on either side of the step from five digits to six, where
        // the text needs more room.
        QTest::newRow("99 999") << qsizetype(99'999);
        QTest::newRow("100 000") << qsizetype(100'000);
        QTest::newRow("1 000 000") << qsizetype(1'000'000);
    }

    void entryCount_isShownWhole_atItsPlace() {
        QFETCH(qsizetype, count);
        QWidget window;
        window.resize(1016, 547);
        AnaEkranControls controls;
        controls.build(&window);
        controls.showEntryCount(count);

        const QLabel* label = controls.lblverisay;
        // The number is formatted without group separators, so the last row expects "Kayıt Sayısı
        // : 1000000".
        QCOMPARE(label->text(), QStringLiteral("Kayıt Sayısı : %1").arg(count));
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(QString::number(label->width())));
        // Its design place and height stay; it only grows to the right, and there it meets no other control.
        QCOMPARE(label->pos(), QPoint(304, 16));
        QCOMPARE(label->height(), 17);
        QVERIFY(label->width() >= 97);
        for (const QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden() is true only for a control that is itself hidden. isVisible() would be
            // false for every control here, because the window is never shown, and the overlap
            // check would then pass without comparing anything.
            if (other != label && !other->isHidden())
                QVERIFY2(!other->geometry().intersects(label->geometry()), qPrintable(other->objectName()));
        }
    }

    void statusLine_showsACutTextWholeOnHover_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tipShown");
        QTest::newRow("fits") << QStringLiteral("Kayıt Başarıyla Eklendi") << false;
        QTest::newRow("cut") << QStringLiteral("Eşitleme: 1 kayıt geldi. Günlüğün şifresi başka bir bilgisayarda "
                                               "değiştirildi: bir sonraki girişte yeni şifre sorulacak.")
                             << true;
    }

    void statusLine_showsACutTextWholeOnHover() {
        QFETCH(QString, text);
        QFETCH(bool, tipShown);
        QWidget window;
        window.resize(1016, 547);
        AnaEkranControls controls;
        controls.build(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel* status = controls.LblDurum;
        status->setText(text);
        const QPoint middle = status->rect().center();
        // This is the event Qt delivers when the pointer rests on a widget, so the test needs no
        // real pointer and no hover delay. sendEvent handles it before returning, so the tip can
        // be checked at once, and it leaves the stack object to its owner.
        QHelpEvent hover(QEvent::ToolTip, middle, status->mapToGlobal(middle));
        QApplication::sendEvent(status, &hover);
        QCOMPARE(QToolTip::isVisible(), tipShown);
        QCOMPARE(QToolTip::text(), tipShown ? text : QString());
        // The tooltip belongs to the whole application, not to this window, so the row asks for it
        // to go.
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestAnaEkranControls)
#include "tst_AnaEkranControls.moc"

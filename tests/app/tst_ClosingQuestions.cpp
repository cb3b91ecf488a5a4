// SPDX-License-Identifier: GPL-3.0-or-later
// Before a lock, the program's real boxes and questions are answered the cautious way: those open then, outcome boxes
// with only OK too (their text told on), and those asked until the closing stops, which are not shown at all.
#include "QtServices.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {
QDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Closes whatever dialog is open once the event loop runs; true in `shown` when there was one.
void closeAnyDialogLater(bool& shown) {
    QTimer::singleShot(0, [&shown] {
        if (QDialog* dialog = openDialog()) {
            shown = true;
            dialog->reject();
        }
    });
}
} // namespace

class TestClosingQuestions final : public QObject {
    Q_OBJECT
private slots:
    void openOutcomeBox_isClosedByTheLock_andToldOn() {
        QtMessageBoxes boxes;
        QStringList unshown;
        bool wasOpen = false;
        QTimer::singleShot(0, [&] {
            wasOpen = qobject_cast<QMessageBox*>(openDialog()) != nullptr;
            boxes.closeEveryQuestion([&unshown](const QString& text) { unshown << text; });
        });
        QCOMPARE(boxes.show(nullptr, {QStringLiteral("3000 kayıt dışa aktarıldı.")}), MessageAnswer::Ok);
        QVERIFY(wasOpen);
        QVERIFY(!openDialog());
        // Nobody may have read it before it closed: it is told after the next login.
        QCOMPARE(unshown, QStringList{QStringLiteral("3000 kayıt dışa aktarıldı.")});
    }

    void questionsAskedWhileClosing_areAnsweredUnshown_untilTheClosingStops() {
        QtMessageBoxes boxes;
        QStringList unshown;
        boxes.closeEveryQuestion([&unshown](const QString& text) { unshown << text; });
        bool shown = false;
        closeAnyDialogLater(shown);
        QCOMPARE(boxes.show(nullptr, {QStringLiteral("Silinsin mi?"), kApplicationTitle, MessageButtons::YesNo}),
                 MessageAnswer::No);
        QCOMPARE(boxes.show(nullptr, {QStringLiteral("Şifreniz başarıyla değiştirildi")}), MessageAnswer::Ok);
        QCOMPARE(boxes.askPassword(nullptr, {QStringLiteral("Şifre")}), std::nullopt);
        QCOMPARE(boxes.askNumber(nullptr, {QStringLiteral("Kaç dakika?"), 5, 0, 60}), std::nullopt);
        QCOMPARE(QtFileDialogs(boxes).askFolder(nullptr, {QStringLiteral("Eşitleme klasörü"), {}, {}, {}}),
                 std::nullopt);
        QTest::qWait(0);
        QVERIFY(!shown);
        QCOMPARE(unshown, QStringList{QStringLiteral("Şifreniz başarıyla değiştirildi")});

        boxes.stopClosing();
        closeAnyDialogLater(shown);
        QCOMPARE(boxes.askPassword(nullptr, {QStringLiteral("Şifre")}), std::nullopt);
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestClosingQuestions)
#include "tst_ClosingQuestions.moc"

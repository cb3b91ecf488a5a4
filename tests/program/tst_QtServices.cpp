// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes as the running program shows them.
#include "QtServices.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
QMessageBox* openMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}
} // namespace

class TestQtServices final : public QObject {
    Q_OBJECT
private slots:
    void yesNoBox_hasYesAsDefault_andAnswersWhatWasPressed_data() {
        QTest::addColumn<bool>("pressYes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void yesNoBox_hasYesAsDefault_andAnswersWhatWasPressed() {
        QFETCH(bool, pressYes);
        QString title;
        QString defaultButton;
        QMessageBox::Icon icon = QMessageBox::Critical;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = openMessageBox();
            QVERIFY(box);
            title = box->windowTitle();
            icon = box->icon();
            defaultButton = box->defaultButton()->text();
            box->button(pressYes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        const MessageAnswer answer =
            QtMessageBoxes().show(nullptr, {QStringLiteral("Kaydı silmek istediğinize EMİNMİSİNİZ?"),
                                            QStringLiteral("Kayıt Silme Onayı"), MessageButtons::YesNo});
        QCOMPARE(answer, pressYes ? MessageAnswer::Yes : MessageAnswer::No);
        QCOMPARE(title, QStringLiteral("Kayıt Silme Onayı"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(defaultButton, QStringLiteral("&Evet"));
    }

    // A question whose cautious answer is No has No as its default: Enter keeps what was there.
    void yesNoBox_withNoAsItsDefaultAnswer_hasNoAsDefault() {
        QString defaultButton;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = openMessageBox();
            QVERIFY(box);
            defaultButton = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const MessageAnswer answer = QtMessageBoxes().show(
            nullptr, {QStringLiteral("Yine de bu şifreyi kullanmak istiyor musunuz?"), QStringLiteral("Zayıf Şifre"),
                      MessageButtons::YesNo, MessageIcon::None, MessageAnswer::No});
        QCOMPARE(defaultButton, QStringLiteral("&Hayır"));
        QCOMPARE(answer, MessageAnswer::No);
    }

    void okBox_carriesTheApplicationTitleAndItsIcon() {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = openMessageBox();
            QVERIFY(box);
            title = box->windowTitle();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        // A box that names no title of its own.
        Message message;
        message.text = QStringLiteral("Kayıt numarası okunamadı");
        message.icon = MessageIcon::Critical;
        const MessageAnswer answer = QtMessageBoxes().show(nullptr, message);
        QCOMPARE(answer, MessageAnswer::Ok);
        QCOMPARE(title, kApplicationTitle);
        QCOMPARE(icon, QMessageBox::Critical);
    }

    // While the box is open another window of the program takes the keyboard, as a window manager may hand it to
    // the main screen; once the box is answered the window it was shown over has the keyboard again.
    void answeredBox_givesTheKeyboardBackToItsWindow() {
        QWidget main;
        QWidget tool(nullptr, Qt::Tool);
        main.show();
        tool.show();
        tool.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tool));
        QTimer::singleShot(0, [&] {
            QMessageBox* box = openMessageBox();
            QVERIFY(box);
            main.activateWindow();
            box->button(QMessageBox::Ok)->click();
        });
        QtMessageBoxes().show(&tool, Message{QStringLiteral("Bitti")});
        QTRY_COMPARE(QApplication::activeWindow(), &tool);
    }
};

QTEST_MAIN(TestQtServices)
#include "tst_QtServices.moc"

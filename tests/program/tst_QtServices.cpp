// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes as the running program shows them.
#include "QtServices.h"

#include <QAbstractButton>
#include <QFileDialog>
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

    // The same for a file or folder dialog, cancelled: the keyboard goes back to the screen that asked.
    void cancelledFileDialog_givesTheKeyboardBackToItsWindow_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("folder") << 0;
        QTest::newRow("file to read") << 1;
        QTest::newRow("file to write") << 2;
    }
    void cancelledFileDialog_givesTheKeyboardBackToItsWindow() {
        QFETCH(int, which);
        QWidget main;
        QWidget tool(nullptr, Qt::Tool);
        main.show();
        tool.show();
        tool.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tool));
        bool shown = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                    shown = true;
                    main.activateWindow();
                    dialog->reject();
                }
        });
        QtMessageBoxes messages;
        QtFileDialogs files(messages);
        const FileQuestion question{QStringLiteral("Yedek klasörü"), QDir::tempPath(), {}, {}};
        const std::optional<QString> chosen = which == 0   ? files.askFolder(&tool, question)
                                              : which == 1 ? files.askFileToRead(&tool, question)
                                                           : files.askFileToWrite(&tool, question);
        QVERIFY(shown);
        QVERIFY(!chosen);
        QTRY_COMPARE(QApplication::activeWindow(), &tool);
    }
};

QTEST_MAIN(TestQtServices)
#include "tst_QtServices.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hakkinda.h"
#include "TestServices.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QtTest>

class TestHakkinda final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        screen_ = new Hakkinda(services_.services());
        screen_->show();
        QVERIFY(QTest::qWaitForWindowActive(screen_));
    }
    void cleanup() { delete screen_; }

    void window_isAFixedBlackToolWindowWithItsCaption() {
        QCOMPARE(screen_->windowTitle(), QStringLiteral("Korvanis - Türvük - V.1.0"));
        QVERIFY(screen_->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(screen_->minimumSize(), QSize(355, 256));
        QCOMPARE(screen_->maximumSize(), QSize(355, 256));
        QCOMPARE(screen_->palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(!screen_->windowIcon().pixmap(16, 16).isNull());
        const auto* title = screen_->findChild<QSvgWidget*>(QStringLiteral("Image1"));
        QCOMPARE(title->geometry(), QRect(8, 8, 340, 57));
        QVERIFY(title->renderer()->isValid());
    }

    void labels_showTheirTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1"
                                << "Korvanis Türvük, Türvük tutabilmeniz yanında data şifreleme algoritmasıyla "
                                   "bilgilerinizin kesinlikle gizlenmesini sağlamaktadır";
        QTest::newRow("Label3") << "Label3"
                                << "Bu veya diğer yazılımlarımızla ilgili sorunlarınızı bizlerle paylaşın.";
        QTest::newRow("Label4") << "Label4"
                                << "www.korvanis.example - iletisim@korvanis.example";
    }
    void labels_showTheirTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const auto* label = screen_->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QVERIFY(label->wordWrap());
    }

    void makersNote_tellsOfTheQuestionAndTheFee() {
        const QString note = screen_->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        QVERIFY(note.contains(QStringLiteral("soru")));
        QVERIFY(note.contains(QStringLiteral("ücret")));
    }

    void button_holdsTheFocus() {
        auto* button = screen_->findChild<QPushButton*>(QStringLiteral("Command1"));
        QCOMPARE(button->text(), QStringLiteral("&T a m a m"));
        QCOMPARE(QApplication::focusWidget(), button);
    }

    // Every way of pressing the button, and the close box, unloads the screen.
    void screen_closes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Alt+T") << int(Qt::Key_T) << int(Qt::AltModifier);
        QTest::newRow("click") << 0 << 0;
        QTest::newRow("close box") << -1 << 0;
    }
    void screen_closes() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const QPointer<Hakkinda> screen = screen_;
        if (key > 0) {
            // Enter and Alt+T press the button on the key going down; the space bar on its coming up.
            QTest::keyPress(screen_->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            if (screen)
                QTest::keyRelease(screen->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else if (key == 0)
            QTest::mouseClick(screen_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        else
            screen_->close();
        // Unloading deletes the screen once control returns to the event loop.
        QTRY_VERIFY(screen.isNull());
    }

    void otherKeys_leaveTheScreenOpen() {
        QTest::keyClick(screen_->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(screen_->windowHandle(), Qt::Key_Escape);
        QVERIFY(!screen_->isUnloaded());
        QVERIFY(screen_->isVisible());
    }

private:
    TestServices services_{QDir::tempPath()};
    QPointer<Hakkinda> screen_;
};

QTEST_MAIN(TestHakkinda)
#include "tst_Hakkinda.moc"

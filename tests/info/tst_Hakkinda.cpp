// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hakkinda.h"
#include "ScreenFixture.h"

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
        fixture_ = std::make_unique<ScreenFixture>(false);
        screen_ = fixture_->open<Hakkinda>();
        QVERIFY(screen_);
        QVERIFY(fixture_->activate());
    }
    void cleanup() { fixture_.reset(); }

    void window_isAFixedBlackToolWindowWithItsCaption() {
        QCOMPARE(screen_->windowTitle(), QStringLiteral("Korvanis - Türvük - V.1.0"));
        QVERIFY(screen_->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(screen_->minimumSize(), QSize(355, 256));
        QCOMPARE(screen_->maximumSize(), QSize(355, 256));
        QCOMPARE(screen_->palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(!screen_->windowIcon().pixmap(16, 16).isNull());
        const auto* title = fixture_->control<QSvgWidget>("Image1");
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
        const auto* label = fixture_->control<QLabel>(qPrintable(name));
        QCOMPARE(label->text(), text);
        QVERIFY(label->wordWrap());
    }

    void makersNote_tellsOfTheQuestionAndTheFee() {
        const QString note = fixture_->control<QLabel>("Label2")->text();
        QVERIFY(note.contains(QStringLiteral("soru")));
        QVERIFY(note.contains(QStringLiteral("ücret")));
    }

    void button_holdsTheFocus() {
        auto* button = fixture_->control<QPushButton>("Command1");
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
            QTest::mouseClick(fixture_->control<QPushButton>("Command1"), Qt::LeftButton);
        else
            screen_->close();
        // Unloading deletes the screen once control returns to the event loop.
        QTRY_VERIFY(screen.isNull());
    }

    // The tooltip tells where this start's diary is, and whether the folder is portable or the user's own.
    void tooltip_tellsWhereTheDiaryIs_data() {
        QTest::addColumn<QString>("shareFolder");
        QTest::addColumn<QString>("mode");
        QTest::newRow("portable") << QString() << "Taşınabilir klasör";
        QTest::newRow("installed") << "/usr/share/turvuk"
                                   << "Kurulu program";
    }
    void tooltip_tellsWhereTheDiaryIs() {
        QFETCH(QString, shareFolder);
        QFETCH(QString, mode);
        Services services = fixture_->services.services();
        if (!shareFolder.isEmpty())
            services.shareFolder = shareFolder;
        const Hakkinda about(services);
        const QString diary = services.programFolder + QStringLiteral("/DATA.MDB");
        QVERIFY2(about.toolTip().contains(QStringLiteral("Bu açılışın günlüğü: ") + diary),
                 qPrintable(about.toolTip()));
        QVERIFY2(about.toolTip().contains(mode), qPrintable(about.toolTip()));
    }

    void otherKeys_leaveTheScreenOpen() {
        QTest::keyClick(screen_->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(screen_->windowHandle(), Qt::Key_Escape);
        QVERIFY(!screen_->isUnloaded());
        QVERIFY(screen_->isVisible());
    }

private:
    std::unique_ptr<ScreenFixture> fixture_;
    // The screen deletes itself once it unloads.
    QPointer<Hakkinda> screen_;
};

QTEST_MAIN(TestHakkinda)
#include "tst_Hakkinda.moc"

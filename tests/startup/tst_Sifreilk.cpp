// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sifreilk.h"

#include "DiaryRecovery.h"
#include "RecoveryConfirmation.h"
#include "ScreenFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

Q_DECLARE_METATYPE(MessageAnswer)

namespace {
const QColor kRed(255, 0, 0);
const QString kFailureText = QStringLiteral("HATAAA VARRRR");

// The first password screen opened as the program opens it, and the window made active.
bool open(ScreenFixture& first) {
    return first.open<Sifreilk>() && first.activate();
}

QLineEdit* text1(const ScreenFixture& first) {
    return first.control<QLineEdit>("Text1");
}
QLineEdit* text2(const ScreenFixture& first) {
    return first.control<QLineEdit>("Text2");
}
QPushButton* command1(const ScreenFixture& first) {
    return first.control<QPushButton>("Command1");
}
void confirm(const ScreenFixture& first) {
    QTest::mouseClick(command1(first), Qt::LeftButton);
}

// The recovery key screen that follows a stored first password, closed with "Sonra".
void laterOnKeyScreen() {
    QTest::mouseClick(ScreenFixture::control<QPushButton>(QStringLiteral("KurtarmaAnahtari"), "CmdSonra"),
                      Qt::LeftButton);
}

QByteArray bytesOf(const DiaryKey& key) {
    return QByteArray(reinterpret_cast<const char*>(key.data()), DiaryKey::kSize);
}
} // namespace

class TestSifreilk final : public QObject {
    Q_OBJECT
private slots:
    void controls_carryTheirTextsAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Label1") << "Label1"
                                << "Bu ekran, program ilk kullanıldığında çıkan bir şifre belirleme ekranıdır."
                                << QRect(0, 8, 289, 33);
        QTest::newRow("Label2") << "Label2"
                                << "Belirleyeceğiniz şifre veri tabanınıza bir algoritmayla kayıt edilmektedir."
                                << QRect(0, 48, 289, 25);
        QTest::newRow("Label3") << "Label3"
                                << "Lütfen Şifrenizi kimseye söylemeyiniz." << QRect(0, 80, 289, 17);
        QTest::newRow("Text1") << "Text1"
                               << "" << QRect(120, 104, 145, 19);
        QTest::newRow("Label4") << "Label4"
                                << "Şifreniz :" << QRect(16, 104, 81, 17);
        QTest::newRow("Text2") << "Text2"
                               << "" << QRect(120, 128, 145, 19);
        QTest::newRow("Label5") << "Label5"
                                << "Şifreniz Tekrar :" << QRect(16, 128, 81, 17);
        QTest::newRow("Command1") << "Command1"
                                  << "&T a m a m" << QRect(16, 152, 113, 17);
        QTest::newRow("Command2") << "Command2"
                                  << "Vazgeç" << QRect(144, 152, 121, 17);
    }
    void controls_carryTheirTextsAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, place);
        ScreenFixture first;
        QVERIFY(open(first));
        QWidget* control = first.control<QWidget>(name.toLatin1().constData());
        QVERIFY(control);
        QCOMPARE(control->property("text").toString(), text);
        QCOMPARE(control->geometry(), place);
    }

    void opens_asFixedBlackToolWindow_withTabOrder_andNoDefaultButton() {
        ScreenFixture first;
        QVERIFY(open(first));
        QVERIFY(first.services.messages.shown().isEmpty());
        QVERIFY(first.screen().windowFlags().testFlag(Qt::Tool));
        QCOMPARE(first.screen().windowTitle(), QStringLiteral("Şifre Belirleyin.."));
        QCOMPARE(first.screen().minimumSize(), QSize(291, 179));
        QCOMPARE(first.screen().maximumSize(), QSize(291, 179));
        QCOMPARE(first.screen().palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(first.control<QLabel>("Label3")->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QCOMPARE(text1(first)->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, text1(first)),
                 int(u'*'));
        QCOMPARE(text2(first)->echoMode(), QLineEdit::Password);
        for (QLineEdit* box : {text1(first), text2(first)})
            QVERIFY2(!box->testAttribute(Qt::WA_InputMethodEnabled), qPrintable(box->objectName()));
        for (auto* button : first.screen().findChildren<QPushButton*>())
            QVERIFY(!button->isDefault());
        QStringList order{QApplication::focusWidget()->objectName()};
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"Text1", "Text2", "Command1", "Command2", "Text1"}));
    }

    void differentTexts_areRefused_boxesRed_nothingStored_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("repeat");
        QTest::newRow("different") << "gizli1"
                                   << "gizli2";
        QTest::newRow("one letter in another case") << "Gizli"
                                                    << "gizli";
        QTest::newRow("repeat empty") << "gizli"
                                      << "";
    }
    void differentTexts_areRefused_boxesRed_nothingStored() {
        QFETCH(QString, typed);
        QFETCH(QString, repeat);
        ScreenFixture first;
        QVERIFY(open(first));
        text1(first)->setText(typed);
        text2(first)->setText(repeat);
        confirm(first);
        QCOMPARE(first.services.messages.texts(),
                 QStringList{QStringLiteral("Lütfen Şifrenizi Tekrarlarken Dikkat ediniz")});
        const Message& message = first.services.messages.shown().constFirst();
        QCOMPARE(message.title, QStringLiteral("Tekrar Hatası!"));
        QCOMPARE(message.icon, MessageIcon::Critical);
        QCOMPARE(text1(first)->palette().color(QPalette::Base), kRed);
        QCOMPARE(text2(first)->palette().color(QPalette::Base), kRed);
        QVERIFY(text1(first)->hasFocus());
        QCOMPARE(text1(first)->text(), typed);
        QCOMPARE(text2(first)->text(), repeat);
        QCOMPARE(first.diary.count("Admin"), 0);
        QVERIFY(!first.screen().isUnloaded());
        QVERIFY(first.navigator.opened.isEmpty());
    }

    void emptyPassword_isRefused_nothingStored() {
        ScreenFixture first;
        QVERIFY(open(first));
        confirm(first);
        QCOMPARE(first.services.messages.texts(),
                 QStringList{QStringLiteral("Boş şifre belirleyemezsiniz. Lütfen bir şifre yazın.")});
        QCOMPARE(first.services.messages.shown().constFirst().icon, MessageIcon::Critical);
        QCOMPARE(first.diary.count("Admin"), 0);
        QVERIFY(text1(first)->hasFocus());
        QVERIFY(!first.screen().isUnloaded());
        QVERIFY(first.navigator.opened.isEmpty());
    }

    void matchingTexts_storeOneRecordForThatPassword_andHandOverToLogin() {
        const QString password = QStringLiteral("GizliParola42 şÿ😀");
        ScreenFixture first;
        QVERIFY(open(first));
        text1(first)->setText(password);
        text2(first)->setText(password);
        confirm(first);
        QCOMPARE(first.services.messages.texts(), QStringList{QStringLiteral("Parolanızı Başarıyla oluşturdunuz.")});
        const Message& message = first.services.messages.shown().constFirst();
        QCOMPARE(message.title, QStringLiteral("Parola Oluşturuldu!"));
        QCOMPARE(message.icon, MessageIcon::Information);
        laterOnKeyScreen();
        QCOMPARE(first.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QVERIFY(first.screen().isUnloaded());
        QVERIFY(!first.services.end.ended);

        QCOMPARE(first.diary.count("Admin"), 1);
        const QByteArray record = first.diary.database().firstPasswordRecord();
        QVERIFY(Vault::openPasswordRecord(record, password));
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("GizliParola42")));
        const QByteArray file = first.diary.fileBytes();
        QVERIFY(!file.isEmpty());
        QVERIFY(!file.contains("GizliParola42"));
        const QString ascii = QStringLiteral("GizliParola42");
        QVERIFY(!file.contains(QByteArray(reinterpret_cast<const char*>(ascii.utf16()), ascii.size() * 2)));
    }

    // A weak password is questioned with its reasons and No as the default; Yes takes it, No goes back to typing.
    void weakPassword_isQuestioned_YesStoresIt_NoStoresNothing_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("Yes") << MessageAnswer::Yes;
        QTest::newRow("No") << MessageAnswer::No;
    }
    void weakPassword_isQuestioned_YesStoresIt_NoStoresNothing() {
        QFETCH(MessageAnswer, answer);
        const QString weak = QStringLiteral("abcd");
        ScreenFixture first;
        QVERIFY(open(first));
        QTest::keyClicks(text1(first), weak);
        QTest::keyClick(text1(first), Qt::Key_Tab);
        QTest::keyClicks(text2(first), weak);
        first.services.messages.answerNext(answer);
        QTest::keyClick(text2(first), Qt::Key_Return);

        const Message& question = first.services.messages.shown().constFirst();
        QCOMPARE(question.title, QStringLiteral("Zayıf Şifre"));
        QVERIFY2(question.text.contains(QStringLiteral("yalnızca 4 karakter")), qPrintable(question.text));
        QVERIFY2(question.text.contains(QStringLiteral("Yine de bu şifreyi kullanmak istiyor musunuz?")),
                 qPrintable(question.text));
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QCOMPARE(question.defaultAnswer, MessageAnswer::No);
        if (answer == MessageAnswer::Yes) {
            QCOMPARE(first.services.messages.texts().constLast(), QStringLiteral("Parolanızı Başarıyla oluşturdunuz."));
            QVERIFY(Vault::openPasswordRecord(first.diary.database().firstPasswordRecord(), weak));
            laterOnKeyScreen();
            QCOMPARE(first.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
            return;
        }
        QCOMPARE(first.services.messages.shown().size(), 1);
        QCOMPARE(first.diary.count("Admin"), 0);
        QVERIFY(!first.screen().isUnloaded());
        QVERIFY(text1(first)->hasFocus());
        QCOMPARE(text1(first)->text(), weak);
        QVERIFY(first.navigator.opened.isEmpty());
    }

    void enterInText1_confirmsOnlyOnceText2HadTheFocus() {
        ScreenFixture first;
        QVERIFY(open(first));
        QTest::keyClicks(text1(first), QStringLiteral("Parola dokuz 9"));
        text2(first)->setText(QStringLiteral("Parola dokuz 9"));
        QTest::keyClick(text1(first), Qt::Key_Return);
        QVERIFY(first.services.messages.shown().isEmpty());
        QCOMPARE(first.diary.count("Admin"), 0);

        QTest::keyClick(text1(first), Qt::Key_Tab);
        QVERIFY(text2(first)->hasFocus());
        QVERIFY(command1(first)->isDefault());
        QTest::keyClick(text2(first), Qt::Key_Backtab);
        QVERIFY(text1(first)->hasFocus());
        QTest::keyClick(text1(first), Qt::Key_Return);
        QCOMPARE(first.services.messages.texts(), QStringList{QStringLiteral("Parolanızı Başarıyla oluşturdunuz.")});
        QCOMPARE(first.diary.count("Admin"), 1);
        QVERIFY(
            Vault::openPasswordRecord(first.diary.database().firstPasswordRecord(), QStringLiteral("Parola dokuz 9")));
    }

    void cancel_endsProgram_nothingStored_data() {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Vazgeç") << false;
        QTest::newRow("close box") << true;
    }
    void cancel_endsProgram_nothingStored() {
        QFETCH(bool, byCloseBox);
        ScreenFixture first;
        QVERIFY(open(first));
        text1(first)->setText(QStringLiteral("gizli"));
        text2(first)->setText(QStringLiteral("gizli"));
        if (byCloseBox)
            first.screen().close();
        else
            QTest::mouseClick(first.control<QPushButton>("Command2"), Qt::LeftButton);
        QVERIFY(first.services.end.ended);
        QVERIFY(first.screen().isUnloaded());
        QCOMPARE(first.diary.count("Admin"), 0);
        QVERIFY(first.services.messages.shown().isEmpty());
        QVERIFY(first.navigator.opened.isEmpty());
    }

    void missingDatabaseWhileLoading_isReported_andScreenStillOpens() {
        ScreenFixture first(false);
        QVERIFY(open(first));
        QCOMPARE(first.services.messages.texts(), QStringList{kFailureText});
        const Message& message = first.services.messages.shown().constFirst();
        QCOMPARE(message.title, kApplicationTitle);
        QCOMPARE(message.icon, MessageIcon::None);
        QVERIFY(first.screen().isVisible());
        QVERIFY(!first.screen().isUnloaded());
        QVERIFY(!first.services.end.ended);
    }

    void missingDatabaseAtConfirm_isReported_andScreenStaysWithItsTexts() {
        ScreenFixture first;
        QVERIFY(open(first));
        QVERIFY(QFile::remove(first.diary.databasePath()));
        text1(first)->setText(QStringLiteral("gizli ve uzun 1"));
        text2(first)->setText(QStringLiteral("gizli ve uzun 1"));
        confirm(first);
        QCOMPARE(first.services.messages.texts(), QStringList{kFailureText});
        QVERIFY(!first.screen().isUnloaded());
        QCOMPARE(text1(first)->text(), QStringLiteral("gizli ve uzun 1"));
        QCOMPARE(text2(first)->text(), QStringLiteral("gizli ve uzun 1"));
        QVERIFY(first.navigator.opened.isEmpty());
        QVERIFY(!first.services.end.ended);
        QVERIFY(!QFile::exists(first.diary.databasePath()));
    }

    void failedHandOver_keepsTheStoredPassword_andNeverAddsASecond() {
        ScreenFixture first;
        first.navigator.failingLogins = 1;
        QVERIFY(open(first));
        text1(first)->setText(QStringLiteral("ilk parola 1234"));
        text2(first)->setText(QStringLiteral("ilk parola 1234"));
        confirm(first);
        laterOnKeyScreen();
        QCOMPARE(first.services.messages.texts(),
                 QStringList({QStringLiteral("Parolanızı Başarıyla oluşturdunuz."), kFailureText}));
        QVERIFY(first.screen().isVisible());
        QVERIFY(!first.screen().isUnloaded());
        QCOMPARE(first.diary.count("Admin"), 1);

        first.services.messages.clear();
        text1(first)->setText(QStringLiteral("ikinci parola 5678"));
        text2(first)->setText(QStringLiteral("ikinci parola 5678"));
        confirm(first);
        QCOMPARE(first.services.messages.shown().size(), 1);
        QCOMPARE(first.services.messages.shown().constFirst().title, QStringLiteral("Şifre Zaten Var"));
        QCOMPARE(first.diary.count("Admin"), 1);
        const QByteArray record = first.diary.database().firstPasswordRecord();
        QVERIFY(Vault::openPasswordRecord(record, QStringLiteral("ilk parola 1234")));
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("ikinci parola 5678")));
        QCOMPARE(first.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QVERIFY(first.screen().isUnloaded());
    }
    // The recovery key comes before the login and opens the new diary's key; typing its last group back confirms it,
    // "Sonra" leaves it unconfirmed. Either way the login follows once the key screen is gone.
    void firstPassword_showsARecoveryKeyBeforeTheLogin_thatOpensTheDiaryKey_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("later") << false;
    }
    void firstPassword_showsARecoveryKeyBeforeTheLogin_thatOpensTheDiaryKey() {
        QFETCH(bool, confirmed);
        const QString password = QStringLiteral("ilk parola 1234");
        ScreenFixture first;
        QVERIFY(open(first));
        QTest::keyClicks(text1(first), password);
        QTest::keyClicks(text2(first), password);
        confirm(first);
        QVERIFY(ScreenFixture::isOpen(QStringLiteral("KurtarmaAnahtari")));
        QVERIFY(!first.screen().isVisible());
        QVERIFY(first.navigator.opened.isEmpty());

        const QString shown = ScreenFixture::control<QLabel>(QStringLiteral("KurtarmaAnahtari"), "LblAnahtar")->text();
        const std::optional<RecoverySecret> secret = RecoveryKey::parse(shown);
        QVERIFY2(secret, qPrintable(shown));
        const QString diary = first.diary.databasePath();
        const DiaryKeyPtr byPassword =
            Vault::openPasswordRecord(first.diary.database().firstPasswordRecord(), password);
        QVERIFY(byPassword);
        QCOMPARE(bytesOf(*DiaryRecovery(diary).openDiaryKey(*secret)), bytesOf(*byPassword));

        if (confirmed) {
            auto* lastGroup = ScreenFixture::control<QLineEdit>(QStringLiteral("KurtarmaAnahtari"), "TxtSonGrup");
            QTest::keyClicks(lastGroup, RecoveryKey::lastGroup(*secret).toLower());
            QTest::keyClick(lastGroup, Qt::Key_Return);
        } else {
            laterOnKeyScreen();
        }
        QCOMPARE(RecoveryConfirmation::isConfirmed(diary, *byPassword), confirmed);
        QCOMPARE(first.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QTRY_VERIFY(!first.screenIfAny());
        QTRY_VERIFY(!ScreenFixture::isOpen(QStringLiteral("KurtarmaAnahtari")));
    }
};

QTEST_MAIN(TestSifreilk)
#include "tst_Sifreilk.moc"

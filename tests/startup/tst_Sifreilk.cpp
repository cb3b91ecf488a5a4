// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sifreilk.h"

#include "TestDiary.h"
#include "TestServices.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

namespace {
const QColor kRed(255, 0, 0);
const QString kFailureText = QStringLiteral("HATAAA VARRRR");

// A program folder with its services and a first password screen loaded the way the registry loads it.
struct FirstPassword {
    explicit FirstPassword(bool withDatabase = true)
        : diary(withDatabase)
        , services(diary.folder()) {}
    ~FirstPassword() { delete screen; }

    bool open(Navigator& through) {
        screen = new Sifreilk(services.services(), through);
        screen->Form_Load();
        screen->show();
        screen->activateWindow();
        return QTest::qWaitForWindowActive(screen);
    }
    bool open() { return open(navigator); }

    template <class T> T* child(const char* name) const { return screen->findChild<T*>(QLatin1String(name)); }
    QLineEdit* text1() const { return child<QLineEdit>("Text1"); }
    QLineEdit* text2() const { return child<QLineEdit>("Text2"); }
    QPushButton* command1() const { return child<QPushButton>("Command1"); }
    void confirm() const { QTest::mouseClick(command1(), Qt::LeftButton); }

    TestDiary diary;
    TestServices services;
    RecordingNavigator navigator;
    QPointer<Sifreilk> screen;
};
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
        FirstPassword screen;
        QVERIFY(screen.open());
        QWidget* control = screen.child<QWidget>(name.toLatin1().constData());
        QVERIFY(control);
        QCOMPARE(control->property("text").toString(), text);
        QCOMPARE(control->geometry(), place);
    }

    void opens_asFixedBlackToolWindow_withTabOrder_andNoDefaultButton() {
        FirstPassword screen;
        QVERIFY(screen.open());
        QVERIFY(screen.services.messages.shown().isEmpty());
        QVERIFY(screen.screen->windowFlags().testFlag(Qt::Tool));
        QCOMPARE(screen.screen->windowTitle(), QStringLiteral("Şifre Belirleyin.."));
        QCOMPARE(screen.screen->minimumSize(), QSize(291, 179));
        QCOMPARE(screen.screen->maximumSize(), QSize(291, 179));
        QCOMPARE(screen.screen->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(screen.child<QLabel>("Label3")->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QCOMPARE(screen.text1()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, screen.text1()),
                 int(u'*'));
        QCOMPARE(screen.text2()->echoMode(), QLineEdit::Password);
        for (QLineEdit* box : {screen.text1(), screen.text2()})
            QVERIFY2(!box->testAttribute(Qt::WA_InputMethodEnabled), qPrintable(box->objectName()));
        for (auto* button : screen.screen->findChildren<QPushButton*>())
            QVERIFY(!button->isDefault());
        QStringList order{QApplication::focusWidget()->objectName()};
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"Text1", "Text2", "Command1", "Command2", "Text1"}));
    }

    void differentTexts_areRefused_boxesRed_nothingStored_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("repeat");
        QTest::newRow("different") << "gizli1"
                                   << "gizli2";
        QTest::newRow("one letter in another case") << "Gizli"
                                                    << "gizli";
        QTest::newRow("repeat empty") << "gizli"
                                      << "";
    }
    void differentTexts_areRefused_boxesRed_nothingStored() {
        QFETCH(QString, first);
        QFETCH(QString, repeat);
        FirstPassword screen;
        QVERIFY(screen.open());
        screen.text1()->setText(first);
        screen.text2()->setText(repeat);
        screen.confirm();
        QCOMPARE(screen.services.messages.texts(),
                 QStringList{QStringLiteral("Lütfen Şifrenizi Tekrarlarken Dikkat ediniz")});
        const Message& message = screen.services.messages.shown().constFirst();
        QCOMPARE(message.title, QStringLiteral("Tekrar Hatası!"));
        QCOMPARE(message.icon, MessageIcon::Critical);
        QCOMPARE(screen.text1()->palette().color(QPalette::Base), kRed);
        QCOMPARE(screen.text2()->palette().color(QPalette::Base), kRed);
        QVERIFY(screen.text1()->hasFocus());
        QCOMPARE(screen.text1()->text(), first);
        QCOMPARE(screen.text2()->text(), repeat);
        QCOMPARE(screen.diary.count("Admin"), 0);
        QVERIFY(!screen.screen->isUnloaded());
        QVERIFY(screen.navigator.opened.isEmpty());
    }

    void emptyPassword_isRefused_nothingStored() {
        FirstPassword screen;
        QVERIFY(screen.open());
        screen.confirm();
        QCOMPARE(screen.services.messages.texts(),
                 QStringList{QStringLiteral("Boş şifre belirleyemezsiniz. Lütfen bir şifre yazın.")});
        QCOMPARE(screen.services.messages.shown().constFirst().icon, MessageIcon::Critical);
        QCOMPARE(screen.diary.count("Admin"), 0);
        QVERIFY(screen.text1()->hasFocus());
        QVERIFY(!screen.screen->isUnloaded());
        QVERIFY(screen.navigator.opened.isEmpty());
    }

    void matchingTexts_storeOneRecordForThatPassword_andHandOverToLogin() {
        const QString password = QStringLiteral("GizliParola42 şÿ😀");
        FirstPassword screen;
        QVERIFY(screen.open());
        screen.text1()->setText(password);
        screen.text2()->setText(password);
        screen.confirm();
        QCOMPARE(screen.services.messages.texts(), QStringList{QStringLiteral("Parolanızı Başarıyla oluşturdunuz.")});
        const Message& message = screen.services.messages.shown().constFirst();
        QCOMPARE(message.title, QStringLiteral("Parola Oluşturuldu!"));
        QCOMPARE(message.icon, MessageIcon::Information);
        QCOMPARE(screen.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QVERIFY(screen.screen->isUnloaded());
        QVERIFY(!screen.services.end.ended);

        QCOMPARE(screen.diary.count("Admin"), 1);
        const QByteArray record = screen.diary.database().firstPasswordRecord();
        QVERIFY(Vault::openPasswordRecord(record, password));
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("GizliParola42")));
        const QByteArray file = screen.diary.fileBytes();
        QVERIFY(!file.isEmpty());
        QVERIFY(!file.contains("GizliParola42"));
        const QString ascii = QStringLiteral("GizliParola42");
        QVERIFY(!file.contains(QByteArray(reinterpret_cast<const char*>(ascii.utf16()), ascii.size() * 2)));
    }

    void enterInText1_confirmsOnlyOnceText2HadTheFocus() {
        FirstPassword screen;
        QVERIFY(screen.open());
        QTest::keyClicks(screen.text1(), QStringLiteral("Parola9"));
        screen.text2()->setText(QStringLiteral("Parola9"));
        QTest::keyClick(screen.text1(), Qt::Key_Return);
        QVERIFY(screen.services.messages.shown().isEmpty());
        QCOMPARE(screen.diary.count("Admin"), 0);

        QTest::keyClick(screen.text1(), Qt::Key_Tab);
        QVERIFY(screen.text2()->hasFocus());
        QVERIFY(screen.command1()->isDefault());
        QTest::keyClick(screen.text2(), Qt::Key_Backtab);
        QVERIFY(screen.text1()->hasFocus());
        QTest::keyClick(screen.text1(), Qt::Key_Return);
        QCOMPARE(screen.services.messages.texts(), QStringList{QStringLiteral("Parolanızı Başarıyla oluşturdunuz.")});
        QCOMPARE(screen.diary.count("Admin"), 1);
        QVERIFY(Vault::openPasswordRecord(screen.diary.database().firstPasswordRecord(), QStringLiteral("Parola9")));
    }

    void cancel_endsProgram_nothingStored_data() {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Vazgeç") << false;
        QTest::newRow("close box") << true;
    }
    void cancel_endsProgram_nothingStored() {
        QFETCH(bool, byCloseBox);
        FirstPassword screen;
        QVERIFY(screen.open());
        screen.text1()->setText(QStringLiteral("gizli"));
        screen.text2()->setText(QStringLiteral("gizli"));
        if (byCloseBox)
            screen.screen->close();
        else
            QTest::mouseClick(screen.child<QPushButton>("Command2"), Qt::LeftButton);
        QVERIFY(screen.services.end.ended);
        QVERIFY(screen.screen->isUnloaded());
        QCOMPARE(screen.diary.count("Admin"), 0);
        QVERIFY(screen.services.messages.shown().isEmpty());
        QVERIFY(screen.navigator.opened.isEmpty());
    }

    void missingDatabaseWhileLoading_isReported_andScreenStillOpens() {
        FirstPassword screen(false);
        QVERIFY(screen.open());
        QCOMPARE(screen.services.messages.texts(), QStringList{kFailureText});
        const Message& message = screen.services.messages.shown().constFirst();
        QCOMPARE(message.title, kApplicationTitle);
        QCOMPARE(message.icon, MessageIcon::None);
        QVERIFY(screen.screen->isVisible());
        QVERIFY(!screen.screen->isUnloaded());
        QVERIFY(!screen.services.end.ended);
    }

    void missingDatabaseAtConfirm_isReported_andScreenStaysWithItsTexts() {
        FirstPassword screen;
        QVERIFY(screen.open());
        QVERIFY(QFile::remove(screen.diary.databasePath()));
        screen.text1()->setText(QStringLiteral("gizli"));
        screen.text2()->setText(QStringLiteral("gizli"));
        screen.confirm();
        QCOMPARE(screen.services.messages.texts(), QStringList{kFailureText});
        QVERIFY(!screen.screen->isUnloaded());
        QCOMPARE(screen.text1()->text(), QStringLiteral("gizli"));
        QCOMPARE(screen.text2()->text(), QStringLiteral("gizli"));
        QVERIFY(screen.navigator.opened.isEmpty());
        QVERIFY(!screen.services.end.ended);
        QVERIFY(!QFile::exists(screen.diary.databasePath()));
    }

    void failedHandOver_keepsTheStoredPassword_andNeverAddsASecond() {
        RecordingNavigator navigator;
        navigator.failingLogins = 1;
        FirstPassword screen;
        QVERIFY(screen.open(navigator));
        screen.text1()->setText(QStringLiteral("ilk"));
        screen.text2()->setText(QStringLiteral("ilk"));
        screen.confirm();
        QCOMPARE(screen.services.messages.texts(),
                 QStringList({QStringLiteral("Parolanızı Başarıyla oluşturdunuz."), kFailureText}));
        QVERIFY(!screen.screen->isUnloaded());
        QCOMPARE(screen.diary.count("Admin"), 1);

        screen.services.messages.clear();
        screen.text1()->setText(QStringLiteral("ikinci"));
        screen.text2()->setText(QStringLiteral("ikinci"));
        screen.confirm();
        QCOMPARE(screen.services.messages.shown().size(), 1);
        QCOMPARE(screen.services.messages.shown().constFirst().title, QStringLiteral("Şifre Zaten Var"));
        QCOMPARE(screen.diary.count("Admin"), 1);
        const QByteArray record = screen.diary.database().firstPasswordRecord();
        QVERIFY(Vault::openPasswordRecord(record, QStringLiteral("ilk")));
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("ikinci")));
        QCOMPARE(navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QVERIFY(screen.screen->isUnloaded());
    }
};

QTEST_MAIN(TestSifreilk)
#include "tst_Sifreilk.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Odd passwords typed into the first password screen and the login: the login opens the diary with exactly the
// password that was set, and refuses it with one character changed.
#include "GirisEkrani.h"
#include "Sifreilk.h"
#include "TestDiary.h"
#include "TestServices.h"
#include "Typing.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace {
const QString kCreated = QStringLiteral("Parolanızı Başarıyla oluşturdunuz.");
const QString kWrong = QStringLiteral("Şifreniz Yanlış.");

// The password with its last character replaced by another.
QString changedLast(const QString& password) {
    QList<uint> characters = password.toUcs4();
    characters.last() = characters.last() == U'x' ? U'y' : U'x';
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), characters.size());
}

// A program folder with scripted services, where each screen is shown as the registry shows it.
struct Folder {
    TestDiary diary;
    TestServices services{diary.folder()};
    RecordingNavigator navigator;

    template <class S> QPointer<S> show() {
        QPointer<S> screen = new S(services.services(), navigator);
        screen->Form_Load();
        screen->show();
        if (!QTest::qWaitForWindowActive(screen))
            qFatal("%s did not become active", S::staticMetaObject.className());
        return screen;
    }

    // Types the password into the login and presses Giriş; the screen is deleted once events run.
    void logIn(const QString& password) {
        QPointer<GirisEkrani> login = show<GirisEkrani>();
        Typing::enter(login->findChild<QLineEdit*>(QStringLiteral("Text1")), password);
        QTest::mouseClick(login->findChild<QWidget*>(QStringLiteral("Command1")), Qt::LeftButton);
        delete login.data();
    }
};
} // namespace

class TestOddPasswords final : public QObject {
    Q_OBJECT
private slots:
    void oddPassword_opensTheDiary_andOneCharacterChangedDoesNot_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("emoji") << QStringLiteral("şifre😀🇹🇷");
        QTest::newRow("NUL characters") << QChar(0) + QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
        QTest::newRow("quotes") << QStringLiteral("a'b\"c`d'; --");
        QTest::newRow("1000 characters") << QStringLiteral("ığüşöçİĞÜŞÖÇ").repeated(84).left(999) + u'z';
    }
    void oddPassword_opensTheDiary_andOneCharacterChangedDoesNot() {
        QFETCH(QString, password);
        Folder folder;
        const QPointer<Sifreilk> first = folder.show<Sifreilk>();
        auto* text1 = first->findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* text2 = first->findChild<QLineEdit*>(QStringLiteral("Text2"));
        Typing::enter(text1, password);
        Typing::enter(text2, password);
        QCOMPARE(text1->text(), password);
        QTest::mouseClick(first->findChild<QWidget*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(folder.services.messages.texts(), QStringList{kCreated});
        QCOMPARE(folder.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QCOMPARE(folder.diary.count(QStringLiteral("Admin")), 1);
        delete first.data();

        folder.logIn(changedLast(password));
        QCOMPARE(folder.services.messages.texts(), (QStringList{kCreated, kWrong}));
        QCOMPARE(folder.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});

        folder.logIn(password);
        QCOMPARE(folder.services.messages.texts(), (QStringList{kCreated, kWrong}));
        QCOMPARE(folder.navigator.opened, (QStringList{QStringLiteral("GirisEkrani"), QStringLiteral("AnaEkran")}));
        QVERIFY(folder.navigator.mainKey);
        QVERIFY(!folder.services.end.ended);
    }
};

QTEST_MAIN(TestOddPasswords)
#include "tst_OddPasswords.moc"

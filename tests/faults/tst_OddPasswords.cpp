// SPDX-License-Identifier: GPL-3.0-or-later
// Odd passwords typed into the first password screen and the login: the login opens the diary with exactly the
// password that was set, and refuses it with one character changed.
#include "GirisEkrani.h"
#include "Sifreilk.h"
#include "ScreenFixture.h"
#include "Typing.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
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

// Types the password into a fresh login and presses Giriş; false when the login did not open.
bool logIn(ScreenFixture& folder, const QString& password) {
    if (!folder.reopen<GirisEkrani>() || !folder.activate())
        return false;
    Typing::enter(folder.control<QLineEdit>("Text1"), password);
    folder.click("Command1");
    return true;
}
} // namespace

class TestOddPasswords final : public QObject {
    Q_OBJECT
private slots:
    void oddPassword_opensTheDiary_andOneCharacterChangedDoesNot_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("emoji") << QStringLiteral("şifre😀🇹🇷");
        QTest::newRow("NUL characters") << QChar(0) + QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") +
                                               QChar(0) + QStringLiteral("ef9X");
        QTest::newRow("quotes") << QStringLiteral("a'b\"c`d'; --");
        QTest::newRow("1000 characters") << QStringLiteral("ığüşöçİĞÜŞÖÇ").repeated(84).left(999) + u'z';
    }
    void oddPassword_opensTheDiary_andOneCharacterChangedDoesNot() {
        QFETCH(QString, password);
        ScreenFixture folder;
        QVERIFY(folder.open<Sifreilk>());
        QVERIFY(folder.activate());
        auto* text1 = folder.control<QLineEdit>("Text1");
        auto* text2 = folder.control<QLineEdit>("Text2");
        Typing::enter(text1, password);
        Typing::enter(text2, password);
        QCOMPARE(text1->text(), password);
        folder.click("Command1");
        // The recovery key's screen comes first; the login follows it.
        QTest::mouseClick(ScreenFixture::control<QPushButton>(QStringLiteral("KurtarmaAnahtari"), "CmdSonra"),
                          Qt::LeftButton);
        QCOMPARE(folder.services.messages.texts(), QStringList{kCreated});
        QCOMPARE(folder.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});
        QCOMPARE(folder.diary.count(QStringLiteral("Admin")), 1);

        QVERIFY(logIn(folder, changedLast(password)));
        QCOMPARE(folder.services.messages.texts(), (QStringList{kCreated, kWrong}));
        QCOMPARE(folder.navigator.opened, QStringList{QStringLiteral("GirisEkrani")});

        QVERIFY(logIn(folder, password));
        QCOMPARE(folder.services.messages.texts(), (QStringList{kCreated, kWrong}));
        QCOMPARE(folder.navigator.opened, (QStringList{QStringLiteral("GirisEkrani"), QStringLiteral("AnaEkran")}));
        QVERIFY(folder.navigator.mainKey);
        QVERIFY(!folder.services.end.ended);
    }
};

QTEST_MAIN(TestOddPasswords)
#include "tst_OddPasswords.moc"

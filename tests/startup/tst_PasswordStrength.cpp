// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordStrength.h"

#include <QtTest>

namespace {
const QString kShort4 = QStringLiteral("yalnızca 4 karakter");
const QString kCommon = QStringLiteral("sık kullanılan bir şifre");
const QString kCommonWord = QStringLiteral("sık kullanılan bir sözcük içeriyor");
const QString kRepeated = QStringLiteral("tekrarlanan bir kalıp (aaa, abcabc gibi)");
const QString kSequence = QStringLiteral("sıralı karakterler (abc, 123 gibi)");
const QString kKeyboard = QStringLiteral("klavyede yan yana tuşlar (qwerty gibi)");
const QString kDate = QStringLiteral("bir tarih");
const QString kProgramName = QStringLiteral("programın adını içeriyor");
} // namespace

class TestPasswordStrength final : public QObject {
    Q_OBJECT
private slots:
    void weaknesses_nameWhatMakesAPasswordEasyToGuess_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("four letters in a row") << QStringLiteral("abcd") << QStringList{kShort4, kSequence};
        QTest::newRow("the commonest password") << QStringLiteral("password") << QStringList{kCommon};
        QTest::newRow("letters swapped for look-alikes") << QStringLiteral("p@ssw0rd") << QStringList{kCommon};
        QTest::newRow("a club's name") << QStringLiteral("galatasaray") << QStringList{kCommon};
        QTest::newRow("one letter over and over") << QStringLiteral("aaaaaaaaaa") << QStringList{kRepeated};
        QTest::newRow("a group repeated") << QStringLiteral("abcabcabc") << QStringList{kRepeated};
        QTest::newRow("digits in order") << QStringLiteral("1234567890") << QStringList{kSequence};
        QTest::newRow("neighbouring keys") << QStringLiteral("zxcvfdsa") << QStringList{kKeyboard};
        QTest::newRow("a birthday") << QStringLiteral("19.05.1919") << QStringList{kDate};
        QTest::newRow("a city and a year") << QStringLiteral("Ankara1923") << QStringList{kCommonWord, kDate};
        QTest::newRow("the program's name") << QStringLiteral("turvuk123") << QStringList{kProgramName, kSequence};
        // zxcvbn takes the bytes of ş and ü for random characters; five letters are still five.
        QTest::newRow("a short Turkish word")
            << QStringLiteral("Şifre") << QStringList{QStringLiteral("yalnızca 5 karakter")};
        QTest::newRow("an emoji counts once")
            << QStringLiteral("kX9#😀") << QStringList{QStringLiteral("yalnızca 5 karakter")};
        QTest::newRow("a sentence") << QStringLiteral("Gizli sifre 7") << QStringList{};
        QTest::newRow("random characters") << QStringLiteral("kX9#mQ2$vL") << QStringList{};
        QTest::newRow("three words") << QStringLiteral("correct horse battery") << QStringList{};
        QTest::newRow("Turkish letters and a year") << QStringLiteral("Günlüğüm2027") << QStringList{};
    }
    void weaknesses_nameWhatMakesAPasswordEasyToGuess() {
        QFETCH(QString, password);
        QFETCH(QStringList, reasons);
        QCOMPARE(PasswordStrength::weaknesses(password), reasons);
    }

    // Just under the bound is questioned, just over it is not: the bound is the one compared.
    void weaknesses_followTheFairBound() {
        // zxcvbn gives "Parola 1" about 24 bits and "Parola 1 ve 2" well over 26.6.
        QVERIFY(!PasswordStrength::weaknesses(QStringLiteral("Parola 1")).isEmpty());
        QVERIFY(PasswordStrength::weaknesses(QStringLiteral("Parola 1 ve 2x")).isEmpty());
    }
};

QTEST_MAIN(TestPasswordStrength)
#include "tst_PasswordStrength.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "GirisEkrani.h"

#include "DiaryRecovery.h"
#include "ScreenFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kForgotten = QStringLiteral("Unutulan şifre 1");
const QString kNewPassword = QStringLiteral("Yeni ve uzun sifre 29");
const QString kQuestion = QStringLiteral("Şifrenizi mi unuttunuz? Kurtarma anahtarınızla günlüğü açıp yeni bir şifre "
                                         "belirleyebilirsiniz.");
const QString kWrongPassword = QStringLiteral("Şifreniz Yanlış.");

// A diary with a password and two entries; `withRecoveryKey` gives it a recovery key too, whose text is returned.
struct ForgottenDiary {
    explicit ForgottenDiary(bool withRecoveryKey = true) {
        fixture.key = fixture.diary.setPassword(kForgotten);
        entries << fixture.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"),
                                    QStringLiteral("ilk yazı"))
                << fixture.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("ÿ ve 😀"));
        if (withRecoveryKey)
            keyText = RecoveryKey::format(DiaryRecovery(fixture.diary.databasePath()).makeKey(*fixture.key));
        fixture.open<GirisEkrani>();
        fixture.activate();
    }

    // Types a wrong password `times` times at the login.
    void wrongPasswords(int times, MessageAnswer toTheQuestion = MessageAnswer::No) {
        for (int i = 0; i < times; ++i) {
            if (i == times - 1)
                fixture.services.messages.answerNext(toTheQuestion);
            QTest::keyClicks(fixture.control<QLineEdit>("Text1"), QStringLiteral("yanlis %1").arg(i));
            QTest::keyClick(fixture.control<QLineEdit>("Text1"), Qt::Key_Return);
        }
    }

    // Fills the recovery screen and presses Enter on it.
    void recover(const QString& key, const QString& password, const QString& again) {
        const auto box = [](const char* name) {
            return ScreenFixture::control<QLineEdit>(QStringLiteral("KurtarmaGirisi"), name);
        };
        QTest::keyClicks(box("TxtAnahtar"), key);
        QTest::keyClicks(box("Text1"), password);
        QTest::keyClicks(box("Text2"), again);
        QTest::keyClick(box("Text2"), Qt::Key_Return);
    }

    ScreenFixture fixture;
    QList<qint64> entries;
    QString keyText;
};
} // namespace

class TestRecoveryLogin final : public QObject {
    Q_OBJECT
private slots:
    void thirdWrongPasswordInARow_asksTheQuestion_afterTheWrongPasswordBox() {
        ForgottenDiary diary;
        diary.wrongPasswords(2);
        QCOMPARE(diary.fixture.services.messages.texts(), (QStringList{kWrongPassword, kWrongPassword}));
        diary.wrongPasswords(1);
        QCOMPARE(diary.fixture.services.messages.texts(),
                 (QStringList{kWrongPassword, kWrongPassword, kWrongPassword, kQuestion}));
        const Message& question = diary.fixture.services.messages.shown().constLast();
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        // No leaves the login as it was, and the count starts again.
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("KurtarmaGirisi")));
        QVERIFY(diary.fixture.screen().isVisible());
        diary.wrongPasswords(2);
        QCOMPARE(diary.fixture.services.messages.texts().count(kQuestion), 1);
    }

    void recoveryKey_andANewPassword_openTheMainScreen_withEveryEntry() {
        ForgottenDiary diary;
        diary.wrongPasswords(3, MessageAnswer::Yes);
        QVERIFY(!diary.fixture.screen().isVisible());
        // Typed as a person copies it from paper: small letters, blanks for hyphens, O for 0.
        diary.recover(diary.keyText.toLower().replace(u'-', u' ').replace(u'0', u'o'), kNewPassword, kNewPassword);
        QCOMPARE(diary.fixture.navigator.opened, QStringList{QStringLiteral("AnaEkran")});
        QTRY_VERIFY(!diary.fixture.screenIfAny());
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("KurtarmaGirisi")));

        const DiaryKeyPtr key = diary.fixture.navigator.mainKey;
        QVERIFY(key);
        const DiaryDatabase database = diary.fixture.diary.database();
        QCOMPARE(database.countEntries(), 2);
        const QStringList texts{QStringLiteral("ilk yazı"), QStringLiteral("ÿ ve 😀")};
        for (int i = 0; i < diary.entries.size(); ++i) {
            const Entry entry = database.fetchEntry(diary.entries[i]);
            QCOMPARE(Vault::coz(*key, entry.sealedText, entry.place()), texts[i]);
        }
        QVERIFY(Vault::openPasswordRecord(database.firstPasswordRecord(), kNewPassword));
        QVERIFY(!Vault::openPasswordRecord(database.firstPasswordRecord(), kForgotten));
        // The same recovery key opens today's key.
        QVERIFY(DiaryRecovery(database.path()).openDiaryKey(*RecoveryKey::parse(diary.keyText)));
    }

    void badRecoveryInput_isToldBeforeAnyChange_andChangesNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("told");
        const QString otherKey = RecoveryKey::format(RecoverySecret::random());
        QTest::newRow("too short") << "ABCD-EFGH" << kNewPassword << kNewPassword << "26";
        QTest::newRow("a letter outside the alphabet")
            << "UUUU-0000-0000-0000-0000-000000" << kNewPassword << kNewPassword << "U";
        QTest::newRow("another diary's key")
            << otherKey << kNewPassword << kNewPassword << "Bu kurtarma anahtarı bu günlüğü açmıyor";
        QTest::newRow("the new password mistyped") << "" << kNewPassword << kNewPassword + u'x' << "Tekrarlarken";
        QTest::newRow("no new password") << ""
                                         << ""
                                         << ""
                                         << "Boş şifre";
    }
    void badRecoveryInput_isToldBeforeAnyChange_andChangesNothing() {
        QFETCH(QString, key);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, told);
        ForgottenDiary diary;
        const QByteArray before = diary.fixture.diary.fileBytes();
        diary.wrongPasswords(3, MessageAnswer::Yes);
        diary.fixture.services.messages.clear();
        diary.recover(key.isEmpty() ? diary.keyText : key, password, again);
        QCOMPARE(diary.fixture.services.messages.shown().size(), 1);
        QVERIFY2(diary.fixture.services.messages.texts().constFirst().contains(told),
                 qPrintable(diary.fixture.services.messages.texts().constFirst()));
        QCOMPARE(diary.fixture.services.messages.shown().constFirst().icon, MessageIcon::Critical);
        QCOMPARE(diary.fixture.diary.fileBytes(), before);
        QVERIFY(diary.fixture.navigator.opened.isEmpty());
        QVERIFY(ScreenFixture::isOpen(QStringLiteral("KurtarmaGirisi")));
    }

    void weakNewPassword_isQuestioned_NoChangesNothing() {
        ForgottenDiary diary;
        const QByteArray before = diary.fixture.diary.fileBytes();
        diary.wrongPasswords(3, MessageAnswer::Yes);
        diary.fixture.services.messages.clear();
        diary.fixture.services.messages.answerNext(MessageAnswer::No);
        diary.recover(diary.keyText, QStringLiteral("abcd"), QStringLiteral("abcd"));
        QCOMPARE(diary.fixture.services.messages.titles(), QStringList{QStringLiteral("Zayıf Şifre")});
        QCOMPARE(diary.fixture.diary.fileBytes(), before);
        QVERIFY(diary.fixture.navigator.opened.isEmpty());
    }

    void cancelledRecovery_bringsTheLoginBack() {
        ForgottenDiary diary;
        diary.wrongPasswords(3, MessageAnswer::Yes);
        QTest::mouseClick(ScreenFixture::control<QPushButton>(QStringLiteral("KurtarmaGirisi"), "Command2"),
                          Qt::LeftButton);
        QVERIFY(diary.fixture.screen().isVisible());
        QVERIFY(diary.fixture.navigator.opened.isEmpty());
        QVERIFY(Vault::openPasswordRecord(diary.fixture.diary.database().firstPasswordRecord(), kForgotten));
    }

    void diaryWithoutARecoveryKey_saysWhereToMakeOne() {
        ForgottenDiary diary(false);
        const QByteArray before = diary.fixture.diary.fileBytes();
        diary.wrongPasswords(3, MessageAnswer::Yes);
        const QString told = diary.fixture.services.messages.texts().constLast();
        QVERIFY2(told.contains(QStringLiteral("\"Kurtarma anahtarı...\"")) && told.contains(QStringLiteral("Araçlar")),
                 qPrintable(told));
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("KurtarmaGirisi")));
        QVERIFY(diary.fixture.screen().isVisible());
        QCOMPARE(diary.fixture.diary.fileBytes(), before);
    }
};

QTEST_MAIN(TestRecoveryLogin)
#include "tst_RecoveryLogin.moc"

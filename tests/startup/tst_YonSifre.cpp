// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpectFailure.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "ScreenFixture.h"
#include "YonSifre.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

Q_DECLARE_METATYPE(MessageAnswer)

namespace {
const QString kCurrent = QStringLiteral("Eski Şifre");

struct ChangeAttempt {
    QString current;
    QString fresh;
    QString repeat;
};

void type(YonSifre& screen, const ChangeAttempt& attempt) {
    screen.Text1->setText(attempt.current);
    screen.Text2->setText(attempt.fresh);
    screen.Text3->setText(attempt.repeat);
}
} // namespace

class TestYonSifre final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture_ = std::make_unique<ScreenFixture>();
        diary_ = &fixture_->diary;
        fakes_ = &fixture_->services;
        key_ = diary_->setPassword(kCurrent);
        record_ = diary_->database().firstPasswordRecord();
        navigator_ = &fixture_->navigator;
        screen_ = fixture_->open<YonSifre>();
    }

    void cleanup() { fixture_.reset(); }

    void emptyTable_failsWhileLoading() {
        ScreenFixture empty;
        EXPECT_FAILURE(FailureNumber::kNoCurrentRow, empty.open<YonSifre>());
    }

    void emptyNewPassword_closesBeforeTheCurrentOneIsLookedAt() {
        type(*screen_, {QStringLiteral("yanlış"), QString(), QStringLiteral("x")});
        screen_->Command1_Click();
        QVERIFY(screen_->isUnloaded());
        QVERIFY(!fakes_->end.ended);
        QVERIFY(fakes_->messages.shown().isEmpty());
        QCOMPARE(diary_->database().firstPasswordRecord(), record_);
    }

    void wrongCurrentPassword_endsTheProgramSilently_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("repeat");
        QTest::newRow("repeats match") << QStringLiteral("yanlış") << QStringLiteral("Yeni");
        QTest::newRow("repeats differ") << QStringLiteral("yanlış") << QStringLiteral("Başka");
        QTest::newRow("letter case") << QStringLiteral("eski Şifre") << QStringLiteral("Yeni");
        QTest::newRow("empty current") << QString() << QStringLiteral("Yeni");
    }
    void wrongCurrentPassword_endsTheProgramSilently() {
        QFETCH(QString, current);
        QFETCH(QString, repeat);
        type(*screen_, {current, QStringLiteral("Yeni"), repeat});
        screen_->Command1_Click();
        QVERIFY(fakes_->end.ended);
        QVERIFY(fakes_->messages.shown().isEmpty());
        QCOMPARE(diary_->database().firstPasswordRecord(), record_);
    }

    void differentRepeat_isRefused_andNothingIsStored() {
        screen_->show();
        QVERIFY(QTest::qWaitForWindowActive(screen_));
        type(*screen_, {kCurrent, QStringLiteral("Yeni"), QStringLiteral("yeni")});
        screen_->Text1->setFocus();
        screen_->Command1_Click();
        QCOMPARE(fakes_->messages.texts(), QStringList{QStringLiteral("Şifrenizi kontrol edin")});
        QCOMPARE(fakes_->messages.shown().first().title, QStringLiteral("Tekrar Hatası!"));
        QCOMPARE(fakes_->messages.shown().first().icon, MessageIcon::Critical);
        QTRY_COMPARE(QApplication::focusWidget(), screen_->Text2);
        QCOMPARE(screen_->Text3->text(), QStringLiteral("yeni"));
        QVERIFY(!screen_->isUnloaded());
        QVERIFY(!fakes_->end.ended);
        QCOMPARE(diary_->database().firstPasswordRecord(), record_);
    }

    // The change draws a new diary key: the old password, even with an old copy of the record, opens nothing
    // written afterwards, while every entry keeps its number, date, time and text under the new one.
    void matchingRepeat_sealsEveryEntryUnderANewKey_inTheFirstRow() {
        diary_->database().addPasswordRecord("second row stays");
        const qint64 first = diary_->database().addEntry("07.05.2006", "14:05:09", *key_, "eski yazı");
        const qint64 second = diary_->database().addEntry("08.05.2006", "09:00:00", *key_, QString());
        const qint64 damaged = diary_->insertRawEntry(diary_->databasePath(), "09.05.2006", "10:00:00", "bozuk");
        type(*screen_, {kCurrent, QStringLiteral("Yeni Şifre"), QStringLiteral("Yeni Şifre")});
        screen_->Command1_Click();

        QCOMPARE(fakes_->messages.texts(),
                 QStringList{QStringLiteral("Şifreniz başarıyla değiştirildi, Lütfen şifrenizi unutmayın")});
        QCOMPARE(fakes_->messages.shown().first().title, QStringLiteral("Başarılı.."));
        QCOMPARE(fakes_->messages.shown().first().icon, MessageIcon::Information);
        QVERIFY(screen_->isUnloaded());
        QCOMPARE(diary_->count("Admin"), 2);
        for (QLineEdit* box : {screen_->Text1, screen_->Text2, screen_->Text3})
            QVERIFY(box->text().isEmpty());

        const DiaryDatabase database = diary_->database();
        const QByteArray record = database.firstPasswordRecord();
        QVERIFY(!Vault::openPasswordRecord(record, kCurrent));
        const DiaryKeyPtr key = Vault::openPasswordRecord(record, QStringLiteral("Yeni Şifre"));
        QVERIFY(key);
        // The session goes on with the new key.
        QCOMPARE(navigator_->opened, QStringList{QStringLiteral("yeni anahtar")});
        QVERIFY(navigator_->mainKey);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(navigator_->mainKey->data()), DiaryKey::kSize),
                 QByteArray(reinterpret_cast<const char*>(key->data()), DiaryKey::kSize));

        const struct {
            qint64 number;
            QString date;
            QString time;
            QString text;
        } kept[] = {{first, "07.05.2006", "14:05:09", "eski yazı"}, {second, "08.05.2006", "09:00:00", ""}};
        for (const auto& expected : kept) {
            const Entry entry = database.fetchEntry(expected.number);
            QCOMPARE(entry.place().date, expected.date);
            QCOMPARE(entry.place().time, expected.time);
            QCOMPARE(Vault::coz(*key, entry.sealedText, entry.place()), expected.text);
            EXPECT_FAILURE(FailureNumber::kDamagedText, Vault::coz(*key_, entry.sealedText, entry.place()));
        }
        // A text that was damaged already stays as it was.
        QCOMPARE(database.fetchEntry(damaged).sealedText, QByteArray("bozuk"));

        // The record of an earlier copy still opens with the old password, but not what is written now.
        const DiaryKeyPtr oldKey = Vault::openPasswordRecord(record_, kCurrent);
        QVERIFY(oldKey);
        const Entry later = database.fetchEntry(database.addEntry("10.05.2006", "11:00:00", *key, "sonra"));
        EXPECT_FAILURE(FailureNumber::kDamagedText, Vault::coz(*oldKey, later.sealedText, later.place()));

        diary_->execute("DELETE FROM Admin WHERE rowid = 1");
        QCOMPARE(diary_->database().firstPasswordRecord(), QByteArray("second row stays"));
    }

    // A cost raised by hand is kept; a record at the minimum gets the default cost.
    void change_keepsARaisedCost_data() {
        QTest::addColumn<quint64>("passes");
        QTest::addColumn<quint64>("mebibytes");
        QTest::addColumn<quint64>("expectedPasses");
        QTest::addColumn<quint64>("expectedMebibytes");
        const PasswordCost standard;
        QTest::newRow("minimum") << PasswordCost::kMinimumPasses << (PasswordCost::kMinimumMemory >> 20)
                                 << standard.passes << (standard.memoryBytes >> 20);
        QTest::newRow("more passes") << quint64(5) << (PasswordCost::kMinimumMemory >> 20) << quint64(5)
                                     << (standard.memoryBytes >> 20);
        QTest::newRow("more memory") << PasswordCost::kMinimumPasses << quint64(192) << standard.passes << quint64(192);
    }
    void change_keepsARaisedCost() {
        QFETCH(quint64, passes);
        QFETCH(quint64, mebibytes);
        QFETCH(quint64, expectedPasses);
        QFETCH(quint64, expectedMebibytes);
        diary_->database().rewriteFirstPasswordRecord(
            Vault::createPasswordRecord(kCurrent, *key_, {passes, mebibytes << 20}));
        type(*screen_, {kCurrent, QStringLiteral("Yeni Sifre 2027"), QStringLiteral("Yeni Sifre 2027")});
        screen_->Command1_Click();
        const PasswordCost cost = Vault::passwordRecordCost(diary_->database().firstPasswordRecord());
        QCOMPARE(cost.passes, expectedPasses);
        QCOMPARE(cost.memoryBytes, expectedMebibytes << 20);
    }

    // Typed key by key and confirmed with a click: a weak new password is questioned, No as the default; Yes changes
    // to it, No keeps the screen with nothing changed. A fair one is asked nothing.
    void newPassword_weakIsQuestioned_fairIsNot_data() {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("changed");
        QTest::newRow("weak, Yes") << QStringLiteral("qwerty") << MessageAnswer::Yes << true;
        QTest::newRow("weak, No") << QStringLiteral("qwerty") << MessageAnswer::No << false;
        QTest::newRow("fair") << QStringLiteral("Yeni Sifre 2027") << MessageAnswer::No << true;
    }
    void newPassword_weakIsQuestioned_fairIsNot() {
        QFETCH(QString, fresh);
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, changed);
        QVERIFY(fixture_->activate());
        // The current password holds a letter QTest cannot type; the new ones are typed.
        screen_->Text1->setText(kCurrent);
        QTest::keyClicks(screen_->Text2, fresh);
        QTest::keyClicks(screen_->Text3, fresh);
        fakes_->messages.answerNext(answer);
        QTest::mouseClick(screen_->Command1, Qt::LeftButton);

        const bool weak = fresh.size() < 8;
        if (weak) {
            const Message& question = fakes_->messages.shown().constFirst();
            QCOMPARE(question.title, QStringLiteral("Zayıf Şifre"));
            QVERIFY2(question.text.contains(QStringLiteral("sık kullanılan bir şifre")), qPrintable(question.text));
            QCOMPARE(question.defaultAnswer, MessageAnswer::No);
        }
        const QByteArray record = diary_->database().firstPasswordRecord();
        QCOMPARE(record != record_, changed);
        if (changed) {
            QVERIFY(Vault::openPasswordRecord(record, fresh));
            QCOMPARE(fakes_->messages.texts().constLast(),
                     QStringLiteral("Şifreniz başarıyla değiştirildi, Lütfen şifrenizi unutmayın"));
            QCOMPARE(fakes_->messages.shown().size(), weak ? 2 : 1);
            return;
        }
        QCOMPARE(fakes_->messages.shown().size(), 1);
        QVERIFY(!screen_->isUnloaded());
        QVERIFY(screen_->Text2->hasFocus());
        QCOMPARE(screen_->Text3->text(), fresh);
        QVERIFY(!fakes_->end.ended);
    }

    void vazgec_closesWithoutStoring() {
        type(*screen_, {kCurrent, QStringLiteral("Yeni Sifre 2027"), QStringLiteral("Yeni Sifre 2027")});
        QTest::mouseClick(screen_->Command2, Qt::LeftButton);
        QVERIFY(screen_->isUnloaded());
        QCOMPARE(diary_->database().firstPasswordRecord(), record_);
    }

    void missingDatabase_isReportedAndEnds() {
        QFile::remove(diary_->databasePath());
        type(*screen_, {kCurrent, QStringLiteral("Yeni Sifre 2027"), QStringLiteral("Yeni Sifre 2027")});
        screen_->Command1_Click();
        QCOMPARE(fakes_->messages.shown().size(), 1);
        QVERIFY(fakes_->messages.shown().first().text.contains(
            QStringLiteral("Hata Numarası : %1").arg(FailureNumber::kSqliteCantOpen)));
        QVERIFY(fakes_->end.ended);
    }

    void controls_haveTheirCaptionsAndAccessKeys() {
        QCOMPARE(screen_->windowTitle(), QStringLiteral("Yönetici Şifre Değişikliği"));
        QCOMPARE(screen_->Command1->text(), QStringLiteral("&Değiştir"));
        QCOMPARE(screen_->Command2->text(), QStringLiteral("&Vazgeç"));
        for (QLineEdit* box : {screen_->Text1, screen_->Text2, screen_->Text3}) {
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            QCOMPARE(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), int(u'*'));
        }
        QCOMPARE(screen_->Text3->geometry(), QRect(120, 72, 129, 19));
        QVERIFY(!screen_->Command1->isDefault());
    }

private:
    std::unique_ptr<ScreenFixture> fixture_;
    TestDiary* diary_ = nullptr;
    TestServices* fakes_ = nullptr;
    DiaryKeyPtr key_;
    QByteArray record_;
    RecordingNavigator* navigator_ = nullptr;
    // An unloaded screen deletes itself once the event loop runs; the pointer then reads null.
    QPointer<YonSifre> screen_;
};

QTEST_MAIN(TestYonSifre)
#include "tst_YonSifre.moc"

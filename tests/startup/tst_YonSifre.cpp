// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failure.h"
#include "FailureNumbers.h"
#include "ScreenFixture.h"
#include "YonSifre.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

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
        screen_ = fixture_->open<YonSifre>();
    }

    void cleanup() { fixture_.reset(); }

    void emptyTable_failsWhileLoading() {
        ScreenFixture empty;
        QVERIFY_THROWS_EXCEPTION(Failure, empty.open<YonSifre>());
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

    void matchingRepeat_sealsTheSameKeyUnderTheNewPassword_inTheFirstRow() {
        diary_->database().addPasswordRecord("second row stays");
        const qint64 entry = diary_->database().addEntry("07.05.2006", "14:05:09", Vault::Kodla(*key_, "eski yazı"));
        type(*screen_, {kCurrent, QStringLiteral("Yeni Şifre"), QStringLiteral("Yeni Şifre")});
        screen_->Command1_Click();

        QCOMPARE(fakes_->messages.texts(),
                 QStringList{QStringLiteral("Şifreniz başarıyla değiştirildi, Lütfen şifrenizi unutmayın")});
        QCOMPARE(fakes_->messages.shown().first().title, QStringLiteral("Başarılı.."));
        QCOMPARE(fakes_->messages.shown().first().icon, MessageIcon::Information);
        QVERIFY(screen_->isUnloaded());
        QCOMPARE(diary_->count("Admin"), 2);

        const QByteArray record = diary_->database().firstPasswordRecord();
        QVERIFY(!Vault::openPasswordRecord(record, kCurrent));
        const DiaryKeyPtr key = Vault::openPasswordRecord(record, QStringLiteral("Yeni Şifre"));
        QVERIFY(key);
        QCOMPARE(Vault::coz(*key, diary_->database().fetchEntry(entry).sealedText), QStringLiteral("eski yazı"));
        diary_->execute("DELETE FROM Admin WHERE rowid = 1");
        QCOMPARE(diary_->database().firstPasswordRecord(), QByteArray("second row stays"));
    }

    void vazgec_closesWithoutStoring() {
        type(*screen_, {kCurrent, QStringLiteral("Yeni"), QStringLiteral("Yeni")});
        QTest::mouseClick(screen_->Command2, Qt::LeftButton);
        QVERIFY(screen_->isUnloaded());
        QCOMPARE(diary_->database().firstPasswordRecord(), record_);
    }

    void missingDatabase_isReportedAndEnds() {
        QFile::remove(diary_->databasePath());
        type(*screen_, {kCurrent, QStringLiteral("Yeni"), QStringLiteral("Yeni")});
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
    // An unloaded screen deletes itself once the event loop runs; the pointer then reads null.
    QPointer<YonSifre> screen_;
};

QTEST_MAIN(TestYonSifre)
#include "tst_YonSifre.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Yedekle.h"

#include "DiaryFiles.h"
#include "DiaryRecovery.h"
#include "ScreenFixture.h"

#include <QPushButton>
#include <QtTest>

namespace {
// Restores a backup through the backup screen, opened with its own password, with its recovery key
// or with neither, and checks what the diary holds afterwards. BackedUpDiary sets up a diary that
// has moved on since its backup, and its restore() queues the answers before clicking the button.
// The tests then read the messages shown and the database file itself.
const QString kOldPassword = QStringLiteral("yedeğin zamanındaki şifre 1");
const QString kNewPassword = QStringLiteral("geri yüklenen günlüğün şifresi 2");
const QString kEntryText = QStringLiteral("yedekteki yazı");
const QString kStamp = QStringLiteral("07.05.2006 14:05:09");

// A diary with one entry and a recovery key, backed up to data.zrv, then given one more entry that the restore takes
// out. The password of the backup's time is the one forgotten.
struct BackedUpDiary {
    // The order decides what the backup holds. The password, the first entry and the recovery key
    // come before takeBackup(), so the copy has them; the stamp and the second entry come after
    // it. The live diary thus has 2 entries and the backup 1, which is how the tests tell a
    // restore from none.
    BackedUpDiary() {
        fixture.key = fixture.diary.setPassword(kOldPassword);
        entry = fixture.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), kEntryText);
        keyText = RecoveryKey::format(DiaryRecovery(fixture.diary.databasePath()).makeKey(*fixture.key));
        DiaryFiles::takeBackup(fixture.diary.folder());
        fixture.diary.database().addBackupStamp(kStamp);
        fixture.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("10:00:00"), QStringLiteral("sonraki yazı"));
    }

    // Restores data.zrv through the backup screen, answering the copy's question with `typed` and the new password
    // questions with `newPasswords`.
    void restore(const QString& typed, const QStringList& newPasswords) {
        fixture.services.messages.answerNext(MessageAnswer::Yes);
        // Passwords are handed out in the order queued, so the answer for the copy has to come
        // before the new ones. An empty `newPasswords` queues nothing more, which serves as the
        // cancelled case.
        fixture.services.messages.answerNextPassword(typed);
        for (const QString& password : newPasswords)
            fixture.services.messages.answerNextPassword(password);
        fixture.open<Yedekle>();
        fixture.click("Command2");
    }

    ScreenFixture fixture;
    qint64 entry = 0;
    QString keyText;
};
} // namespace

class TestRecoveryRestore final : public QObject {
    Q_OBJECT
private slots:
    void backupOpenedWithItsRecoveryKey_isRestored_underANewPassword() {
        BackedUpDiary diary;
        // Typed in lower case, the key must still be accepted.
        diary.restore(diary.keyText.toLower(), {kNewPassword, kNewPassword});
        const QList<PasswordQuestion>& asked = diary.fixture.services.messages.passwordQuestions();
        // One question for the copy, then the new password and its repetition.
        QCOMPARE(asked.size(), 3);
        QVERIFY(asked.constFirst().text.contains(QStringLiteral("kurtarma anahtarını")));
        QVERIFY(diary.fixture.services.messages.titles().contains(QStringLiteral("Yedekleme Başarılı")));

        const DiaryDatabase restored = diary.fixture.diary.database();
        QCOMPARE(restored.countEntries(), 1);
        const DiaryKeyPtr key = Vault::openPasswordRecord(restored.firstPasswordRecord(), kNewPassword);
        QVERIFY(key);
        QVERIFY(!Vault::openPasswordRecord(restored.firstPasswordRecord(), kOldPassword));
        const Entry entry = restored.fetchEntry(diary.entry);
        // The key got through the new password still opens text sealed before the backup, so the
        // restore changes the password without losing the entries.
        QCOMPARE(Vault::coz(*key, entry.sealedText, entry.place()), kEntryText);
        // The recovery key that opened the backup goes on working in the restored diary.
        QVERIFY(DiaryRecovery(restored.path()).openDiaryKey(*RecoveryKey::parse(diary.keyText)));
    }

    void backupsOwnPassword_stillRestores_withNoNewPasswordAsked() {
        BackedUpDiary diary;
        diary.restore(kOldPassword, {});
        // Only the question for the copy: its own password is known, so no new one is needed.
        QCOMPARE(diary.fixture.services.messages.passwordQuestions().size(), 1);
        QCOMPARE(diary.fixture.diary.database().countEntries(), 1);
        QVERIFY(Vault::openPasswordRecord(diary.fixture.diary.database().firstPasswordRecord(), kOldPassword));
    }

    // An empty `typed` stands for the diary's own recovery key, which does not exist yet when the
    // rows are made. An empty `told` means that no message text is checked.
    void refusedRecoveryRestore_replacesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("newPasswords");
        QTest::addColumn<QString>("told");
        // A well-formed key of some other diary, so it gets a different message from text that is
        // neither password nor key.
        QTest::newRow("another recovery key") << RecoveryKey::format(RecoverySecret::random()) << QStringList{}
                                              << "Bu, yedeğin zamanındaki kurtarma anahtarı değil";
        QTest::newRow("neither password nor key") << "yanlış" << QStringList{} << "Yedeğin şifresi bu değil";
        QTest::newRow("new password mistyped")
            << "" << QStringList{kNewPassword, kNewPassword + u'x'} << "Tekrarlarken";
        QTest::newRow("new password empty") << "" << QStringList{QString()} << "Boş şifre";
        QTest::newRow("new password cancelled") << "" << QStringList{} << "";
    }
    void refusedRecoveryRestore_replacesNothing() {
        QFETCH(QString, typed);
        QFETCH(QStringList, newPasswords);
        QFETCH(QString, told);
        BackedUpDiary diary;
        // Taken after the setup, so it includes the entry written since the backup. Comparing
        // whole files catches even a partial write.
        const QByteArray before = diary.fixture.diary.fileBytes();
        diary.restore(typed.isEmpty() ? diary.keyText : typed, newPasswords);
        QCOMPARE(diary.fixture.diary.fileBytes(), before);
        const QStringList texts = diary.fixture.services.messages.texts();
        QVERIFY(!diary.fixture.services.messages.titles().contains(QStringLiteral("Yedekleme Başarılı")));
        if (!told.isEmpty())
            QVERIFY2(texts.constLast().contains(told), qPrintable(texts.constLast()));
    }
};

QTEST_MAIN(TestRecoveryRestore)
#include "tst_RecoveryRestore.moc"

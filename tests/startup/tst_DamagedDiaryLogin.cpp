// SPDX-License-Identifier: GPL-3.0-or-later
// The login of a damaged diary, through its input events: the file is said to be damaged, never the password wrong;
// the whole copies are named with their dates and entry counts, and the one chosen is restored as every restore is.
#include "GirisEkrani.h"

#include "AutoBackupCopy.h"
#include "Checked.h"
#include "CopiesFolderNote.h"
#include "DiaryFiles.h"
#include "DiaryRecovery.h"
#include "ProgramFolder.h"
#include "ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

namespace {
enum class Damage { CutToHalf, GarbageLastPages, MissingTable };
enum class Chosen { Automatic, BackupFile };

const QString kPassword = QStringLiteral("Gizli sifre 7");
const QString kTitle = QStringLiteral("Günlük Dosyası Bozuk");
const QString kNotThePassword = QStringLiteral("Bu bir şifre hatası değil");
const QString kNoCopy = QStringLiteral("Geri yüklenebilecek sağlam bir yedek bulunamadı");
const QColor kRed(255, 0, 0);
constexpr int kPageSize = 4096;

QLineEdit* box(const ScreenFixture& login) {
    return login.control<QLineEdit>("Text1");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Damages the diary file and returns its damaged bytes.
QByteArray damage(const TestDiary& diary, Damage how) {
    QByteArray bytes = diary.fileBytes();
    switch (how) {
    case Damage::CutToHalf:
        bytes.truncate(bytes.size() / kPageSize / 2 * kPageSize);
        break;
    case Damage::GarbageLastPages:
        // Pages of the last entries: neither the schema nor the password record shows it.
        for (qsizetype i = bytes.size() - 2 * kPageSize; i < bytes.size(); ++i)
            bytes[i] = char(0xA5 ^ (i * 7));
        break;
    case Damage::MissingTable:
        diary.execute(QStringLiteral("DROP TABLE HAYAT"));
        return diary.fileBytes();
    }
    writeBytes(diary.databasePath(), bytes);
    return bytes;
}

qint64 addEntries(ScreenFixture& fixture, const DiaryKey& key, int count) {
    for (int i = 0; i < count; ++i)
        fixture.diary.database().addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), key,
                                          QStringLiteral("günlük ").repeated(600));
    return fixture.diary.count(QStringLiteral("HAYAT"));
}

void typePasswordAndEnter(const ScreenFixture& login) {
    QTest::keyClicks(box(login), kPassword);
    QTest::keyClick(box(login), Qt::Key_Return);
}

// Nothing was refused: the box is not red, empty, focused; the program goes on and nothing else opened.
void verifyNotRefused(const ScreenFixture& login) {
    QVERIFY(!login.services.messages.texts().contains(QStringLiteral("Şifreniz Yanlış.")));
    QVERIFY(box(login)->palette().color(QPalette::Base) != kRed);
    QVERIFY(box(login)->text().isEmpty());
    QVERIFY(box(login)->hasFocus());
    QVERIFY(!login.screen().isUnloaded());
    QVERIFY(!login.services.end.ended);
    QVERIFY(login.navigator.opened.isEmpty());
}

const Message& damageBox(const ScreenFixture& login) {
    return login.services.messages.shown().constFirst();
}
} // namespace

Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Chosen)

class TestDamagedDiaryLogin final : public QObject {
    Q_OBJECT
private slots:
    // A record missing, empty or of another shape is told before any password is tried on it.
    void damagedRecord_isToldAsDamage_neverAsAWrongPassword_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        QTest::newRow("record of another shape")
            << QStringLiteral("UPDATE Admin SET pass = x'544b5631'") << QStringLiteral("şifre kaydı bozuk");
        QTest::newRow("record NULL") << QStringLiteral("UPDATE Admin SET pass = NULL")
                                     << QStringLiteral("şifre kaydı boş");
        QTest::newRow("no row any more") << QStringLiteral("DELETE FROM Admin") << QStringLiteral("şifre kaydı yok");
    }
    void damagedRecord_isToldAsDamage_neverAsAWrongPassword() {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        ScreenFixture login;
        login.diary.setPassword(kPassword);
        QVERIFY(open(login));
        login.diary.execute(sql);
        const QByteArray damaged = login.diary.fileBytes();
        typePasswordAndEnter(login);

        QCOMPARE(login.services.messages.shown().size(), 1);
        const Message& message = damageBox(login);
        QCOMPARE(message.title, kTitle);
        QCOMPARE(message.icon, MessageIcon::Critical);
        for (const QString& part : {QStringLiteral("DATA.MDB"), reason, kNotThePassword, kNoCopy})
            QVERIFY2(message.text.contains(part), qPrintable(message.text));
        CHECKED(verifyNotRefused(login));
        QCOMPARE(login.diary.fileBytes(), damaged);
    }

    // The file damaged after the login opened: it names the newest whole automatic copy (a newer damaged one is
    // passed over) and data.zrv with their dates and entry counts; the copy chosen goes into place with its own
    // password, the damaged file kept beside it, and that password then opens the diary.
    void damagedFile_namesTheWholeCopies_andRestoresTheChosenOne_data() {
        QTest::addColumn<Damage>("how");
        QTest::addColumn<Chosen>("chosen");
        QTest::newRow("cut to half, automatic copy") << Damage::CutToHalf << Chosen::Automatic;
        QTest::newRow("garbage in the entries' pages, automatic copy") << Damage::GarbageLastPages << Chosen::Automatic;
        QTest::newRow("a table missing, data.zrv") << Damage::MissingTable << Chosen::BackupFile;
    }
    void damagedFile_namesTheWholeCopies_andRestoresTheChosenOne() {
        QFETCH(Damage, how);
        QFETCH(Chosen, chosen);
        ScreenFixture login;
        const DiaryKeyPtr key = login.diary.setPassword(kPassword);
        const QString folder = login.diary.folder();
        const qint64 inBackupFile = addEntries(login, *key, 3);
        DiaryFiles::takeBackup(folder);
        QFile backup(ProgramFolder(folder).backupFile());
        QVERIFY(backup.open(QIODevice::ReadWrite));
        QVERIFY(backup.setFileTime(QDateTime(QDate(2006, 5, 1), QTime(10, 0)), QFileDevice::FileModificationTime));
        backup.close();
        const qint64 inCopy = addEntries(login, *key, 1);
        QTemporaryDir copies;
        AutoBackupCopy::take({folder, copies.path(), QDateTime(QDate(2006, 5, 6), QTime(18, 5)), {}, {}}, *key);
        writeBytes(QDir(copies.path()).filePath(QStringLiteral("Türvük-2006-05-07-0900.zrv")), "bozuk");
        CopiesFolderNote::write(folder, copies.path());
        addEntries(login, *key, 2);
        QVERIFY(open(login));
        const QByteArray damaged = damage(login.diary, how);

        ScriptedMessageBoxes& boxes = login.services.messages;
        if (chosen == Chosen::BackupFile)
            boxes.answerNext(MessageAnswer::No);
        boxes.answerNext(MessageAnswer::Yes);
        boxes.answerNextPassword(kPassword);
        typePasswordAndEnter(login);

        QVERIFY(!boxes.shown().isEmpty());
        const QString text = damageBox(login).text;
        QCOMPARE(damageBox(login).title, kTitle);
        for (const QString& part :
             {kNotThePassword, QStringLiteral("En yeni otomatik yedek: 06.05.2006 18:05, %1 kayıt").arg(inCopy),
              QStringLiteral("data.zrv: 01.05.2006 10:00, %1 kayıt").arg(inBackupFile)})
            QVERIFY2(text.contains(part), qPrintable(text));
        const QString keptSaid = QStringLiteral("\n\nBozuk günlük dosyası olduğu gibi DATA.MDB.bozuk adıyla saklanır.");
        QStringList expected{text, QStringLiteral("06.05.2006 18:05 zamanlı yedeği yüklemek istediğinize eminmisiniz") +
                                       keptSaid};
        if (chosen == Chosen::BackupFile)
            expected << QStringLiteral("01.05.2006 10:00 zamanlı yedeği yüklemek istediğinize eminmisiniz") + keptSaid;
        expected << QStringLiteral("Yedekden geri yükleme işlemi başarıyla gerçekleşti\n\n"
                                   "Bozuk günlük dosyası, olduğu gibi DATA.MDB.bozuk adıyla saklanıyor.");
        QCOMPARE(boxes.texts(), expected);
        QCOMPARE(boxes.passwordQuestions().size(), 1);
        QCOMPARE(login.diary.count(QStringLiteral("HAYAT")), chosen == Chosen::Automatic ? inCopy : inBackupFile);
        QFile kept(ProgramFolder(folder).damagedDiaryFile());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        CHECKED(verifyNotRefused(login));

        typePasswordAndEnter(login);
        QTRY_VERIFY(!login.screenIfAny());
        QCOMPARE(login.navigator.opened, QStringList{QStringLiteral("AnaEkran")});
    }

    // A wrong password for the copy changes nothing: the damaged file stays in place, nothing is kept beside it.
    void wrongPasswordOfTheCopy_changesNothing() {
        ScreenFixture login;
        const DiaryKeyPtr key = login.diary.setPassword(kPassword);
        addEntries(login, *key, 2);
        DiaryFiles::takeBackup(login.diary.folder());
        QVERIFY(open(login));
        const QByteArray damaged = damage(login.diary, Damage::CutToHalf);
        login.services.messages.answerNext(MessageAnswer::Yes);
        login.services.messages.answerNextPassword(QStringLiteral("başka bir şifre"));
        typePasswordAndEnter(login);

        QCOMPARE(login.services.messages.texts().size(), 3);
        QCOMPARE(login.services.messages.texts().constLast(),
                 QStringLiteral("Yedeğin şifresi bu değil. Günlüğünüz olduğu gibi kaldı."));
        QCOMPARE(login.diary.fileBytes(), damaged);
        QVERIFY(!QFile::exists(ProgramFolder(login.diary.folder()).damagedDiaryFile()));
        CHECKED(verifyNotRefused(login));
    }

    // The copy's recovery key opens it too: the restored diary takes the new password before it takes the damaged
    // one's place, and opens with it.
    void copyOpenedWithItsRecoveryKey_isRestoredUnderTheNewPassword() {
        ScreenFixture login;
        const DiaryKeyPtr key = login.diary.setPassword(kPassword);
        addEntries(login, *key, 2);
        const RecoverySecret secret = DiaryRecovery(login.diary.databasePath()).makeKey(*key);
        DiaryFiles::takeBackup(login.diary.folder());
        QVERIFY(open(login));
        damage(login.diary, Damage::CutToHalf);
        const QString newPassword = QStringLiteral("geri yüklenen günlüğün yeni şifresi");
        login.services.messages.answerNext(MessageAnswer::Yes);
        login.services.messages.answerNextPassword(RecoveryKey::format(secret));
        login.services.messages.answerNextPassword(newPassword);
        login.services.messages.answerNextPassword(newPassword);
        typePasswordAndEnter(login);

        QCOMPARE(login.services.messages.passwordQuestions().size(), 3);
        QVERIFY(QFile::exists(ProgramFolder(login.diary.folder()).damagedDiaryFile()));
        const DiaryDatabase restored = login.diary.database();
        QCOMPARE(restored.countEntries(), 2);
        QVERIFY(Vault::openPasswordRecord(restored.firstPasswordRecord(), newPassword));
        QVERIFY(!Vault::openPasswordRecord(restored.firstPasswordRecord(), kPassword));
    }

    // Damage the first look sees is said once the login shows; a diary with entries but no record is never handed to
    // the first password screen, which would seal a new key beside entries it cannot open.
    void damageWhileLoading_isSaidOverTheLogin_andNoFirstPasswordScreenOpens_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a table missing") << QStringLiteral("DROP TABLE YEDEK") << QStringLiteral("YEDEK tablosu yok");
        QTest::newRow("entries but no record")
            << QStringLiteral("DELETE FROM Admin") << QStringLiteral("şifre kaydı yok, ama günlükte yazılar var");
    }
    void damageWhileLoading_isSaidOverTheLogin_andNoFirstPasswordScreenOpens() {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        ScreenFixture login;
        login.diary.addPlaceholderPassword();
        TestDiary::insertRawEntry(login.diary.databasePath(), QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"),
                                  "x");
        login.diary.execute(sql);
        QVERIFY(open(login));
        QTRY_COMPARE(login.services.messages.shown().size(), 1);
        QCOMPARE(damageBox(login).title, kTitle);
        QVERIFY2(damageBox(login).text.contains(reason), qPrintable(damageBox(login).text));
        CHECKED(verifyNotRefused(login));
    }

private:
    bool open(ScreenFixture& login) { return login.open<GirisEkrani>() && login.activate(); }
};

QTEST_MAIN(TestDamagedDiaryLogin)
#include "tst_DamagedDiaryLogin.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery key opens the diary key of today, whatever password changes came after it was made, and nothing once
// a newer one is made; a kept key pair that does not belong together is refused; a reset with it keeps every text and
// writes nothing when it fails.
#include "DiaryRecovery.h"

#include "DiaryDatabase.h"
#include "DiarySchema.h"
#include "DiarySettings.h"
#include "ExpectFailure.h"
#include "SqliteConnection.h"
#include "TestDiary.h"

#include <QtTest>
#include <cstring>
#include <memory>

namespace {
const QString kOldPassword = QStringLiteral("eski şifre");
const QString kNewPassword = QStringLiteral("yeni şifre");
const PasswordCost kLowestCost{PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory};

bool sameKey(const DiaryKey& a, const DiaryKey& b) {
    return std::memcmp(a.data(), b.data(), DiaryKey::kSize) == 0;
}

// A diary with a password, two entries, a draft, the personal words and a setting, and its recovery key.
struct Diary {
    TestDiary files;
    DiaryKeyPtr key;
    std::unique_ptr<RecoverySecret> secret;

    explicit Diary(bool withRecoveryKey = true)
        : key(DiaryKey::random()) {
        const DiaryDatabase db = database();
        db.addPasswordRecord(Vault::createPasswordRecord(kOldPassword, *key, kLowestCost));
        db.addEntry("07.05.2006", "14:05:09", *key, QStringLiteral("ilk kayıt"));
        db.addEntry("08.05.2006", "09:00:00", *key, QStringLiteral("ikinci kayıt"));
        db.writeSealedDraft(Vault::Kodla(*key, QStringLiteral("taslak"), kDraftPlace));
        db.writeSealedPersonalWords(Vault::Kodla(*key, QStringLiteral("Korvanis"), kPersonalWordsPlace));
        DiarySettings::write(db, *key, QStringLiteral("KILIT_DAKIKA"), QStringLiteral("7"));
        if (withRecoveryKey)
            secret = std::make_unique<RecoverySecret>(recovery().makeKey(*key));
    }
    DiaryDatabase database() const { return files.database(); }
    DiaryRecovery recovery() const { return DiaryRecovery(files.databasePath()); }

    // A new diary key brought in as the program brings every one in, by `how`.
    void replaceKey(const QString& how) {
        const DiaryDatabase db = database();
        DiaryKeyPtr newKey = DiaryKey::random();
        const QByteArray record = Vault::createPasswordRecord(kNewPassword, *newKey, kLowestCost);
        if (how == u"alongside")
            // As a join does: rows of its own in the same transaction.
            db.replaceDiaryKey(*key, *newKey, record, [&](const SqliteConnection& connection) {
                DiarySettings::write(connection, *newKey, {{QStringLiteral("KATILDI"), QStringLiteral("1")}});
            });
        else
            db.replaceDiaryKey(*key, *newKey, record);
        key = newKey;
    }

    QByteArray column(const char* name) const {
        SqliteConnection connection(files.databasePath(), SqliteConnection::Mode::ReadOnly);
        SqliteStatement query(connection, QByteArray("SELECT ") + name + " FROM KURTARMA");
        return query.step() ? query.blob(0) : QByteArray();
    }
    void setColumn(const char* name, const QByteArray& value) const {
        files.execute(QStringLiteral("UPDATE KURTARMA SET %1 = x'%2'")
                          .arg(QString::fromLatin1(name), QString::fromLatin1(value.toHex())));
    }
};

// Every text of the diary opens with `key` as it was written.
void verifyEveryText(const Diary& diary, const DiaryKey& key) {
    const DiaryDatabase db = diary.database();
    const std::vector<EntrySummary> entries = db.listEntries();
    QCOMPARE(entries.size(), std::size_t(2));
    const Entry first = db.fetchEntry(entries[0].number);
    const Entry second = db.fetchEntry(entries[1].number);
    QCOMPARE(Vault::coz(key, first.sealedText, first.place()), QStringLiteral("ilk kayıt"));
    QCOMPARE(Vault::coz(key, second.sealedText, second.place()), QStringLiteral("ikinci kayıt"));
    QCOMPARE(Vault::coz(key, *db.sealedDraft(), kDraftPlace), QStringLiteral("taslak"));
    QCOMPARE(Vault::coz(key, *db.sealedPersonalWords(), kPersonalWordsPlace), QStringLiteral("Korvanis"));
    QCOMPARE(DiarySettings::read(db, key, QStringLiteral("KILIT_DAKIKA")), std::optional(QStringLiteral("7")));
}
} // namespace

class TestDiaryRecovery final : public QObject {
    Q_OBJECT
private slots:
    void recoveryKey_opensTodaysDiaryKey_data() {
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("how");
        QTest::newRow("as made") << 0 << QString();
        QTest::newRow("one password change") << 1 << QString();
        QTest::newRow("two password changes") << 2 << QString();
        QTest::newRow("ten password changes") << 10 << QString();
        QTest::newRow("a change taken up from another computer") << 1 << QStringLiteral("taken up");
        QTest::newRow("a join, with rows alongside") << 1 << QStringLiteral("alongside");
    }
    void recoveryKey_opensTodaysDiaryKey() {
        QFETCH(int, changes);
        QFETCH(QString, how);
        Diary diary;
        const DiaryKeyPtr firstKey = diary.key;
        for (int i = 0; i < changes; ++i)
            diary.replaceKey(how);
        const DiaryKeyPtr opened = diary.recovery().openDiaryKey(*diary.secret);
        QVERIFY(sameKey(*opened, *diary.key));
        QVERIFY(diary.recovery().hasKey(*diary.key));
        QVERIFY(diary.recovery().hasRecord());
        if (changes > 0)
            QVERIFY(!diary.recovery().hasKey(*firstKey));
        verifyEveryText(diary, *opened);
    }

    // The program's own password change, with its full cost, goes through the same hook.
    void passwordChange_sealsTheNewKeyToTheRecoveryKey() {
        Diary diary;
        diary.key = diary.database().changePassword(*diary.key, kNewPassword);
        QVERIFY(sameKey(*diary.recovery().openDiaryKey(*diary.secret), *diary.key));
    }

    void newRecoveryKey_makesTheOldOneOpenNothing() {
        Diary diary;
        const RecoverySecret newer = diary.recovery().makeKey(*diary.key);
        EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey, diary.recovery().openDiaryKey(*diary.secret));
        QVERIFY(sameKey(*diary.recovery().openDiaryKey(newer), *diary.key));
        const SqliteConnection connection(diary.files.databasePath(), SqliteConnection::Mode::ReadOnly);
        QCOMPARE(DiaryRecovery::readPublicKey(connection, *diary.key)->generation, 2);
    }

    void anotherSecret_opensNothing() {
        Diary diary;
        EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey, diary.recovery().openDiaryKey(RecoverySecret::random()));
    }

    // Whoever can write the file may put in rows of another diary: the key pair must belong together and to the
    // diary key, or the secret opens nothing.
    void swappedRecoveryRow_isRefused_data() {
        QTest::addColumn<QString>("swapped");
        QTest::newRow("public key from another diary") << QStringLiteral("ACIK");
        QTest::newRow("sealed key from another diary") << QStringLiteral("ANAHTAR");
        QTest::newRow("generation changed") << QStringLiteral("SAYAC");
    }
    void swappedRecoveryRow_isRefused() {
        QFETCH(QString, swapped);
        Diary diary;
        // The other diary took up this diary's recovery public key, so its sealed key is its own key sealed to it.
        Diary other(false);
        {
            const SqliteConnection ours(diary.files.databasePath(), SqliteConnection::Mode::ReadOnly);
            const SqliteConnection theirs(other.files.databasePath());
            QVERIFY(DiaryRecovery::adoptPublicKey(theirs, *other.key, *DiaryRecovery::readPublicKey(ours, *diary.key)));
        }
        if (swapped == u"SAYAC")
            diary.files.execute(QStringLiteral("UPDATE KURTARMA SET SAYAC = SAYAC + 1"));
        else
            diary.setColumn(qPrintable(swapped), other.column(qPrintable(swapped)));
        EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey, diary.recovery().openDiaryKey(*diary.secret));
        const QByteArray before = diary.files.fileBytes();
        EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey, diary.recovery().resetPassword(*diary.secret, kNewPassword));
        QCOMPARE(diary.files.fileBytes(), before);
    }

    // A whole row that belongs together but not to today's texts (copied from an older state of the file, or from
    // another diary that shares the recovery key) opens a key under which the diary's texts do not open: a reset with
    // it would drop the draft and the settings, so it is refused and writes nothing.
    void rowOfAnotherTime_isRefusedByTheReset_data() {
        QTest::addColumn<bool>("fromAnotherDiary");
        QTest::newRow("from before a password change") << false;
        QTest::newRow("from another diary") << true;
    }
    void rowOfAnotherTime_isRefusedByTheReset() {
        QFETCH(bool, fromAnotherDiary);
        Diary diary;
        Diary other(false);
        QByteArray publicKey = diary.column("ACIK");
        QByteArray sealedKey = diary.column("ANAHTAR");
        if (fromAnotherDiary) {
            const SqliteConnection ours(diary.files.databasePath(), SqliteConnection::Mode::ReadOnly);
            const SqliteConnection theirs(other.files.databasePath());
            DiaryRecovery::adoptPublicKey(theirs, *other.key, *DiaryRecovery::readPublicKey(ours, *diary.key));
            publicKey = other.column("ACIK");
            sealedKey = other.column("ANAHTAR");
        } else {
            diary.replaceKey(QString());
        }
        diary.setColumn("ACIK", publicKey);
        diary.setColumn("ANAHTAR", sealedKey);
        const QByteArray before = diary.files.fileBytes();
        EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey, diary.recovery().resetPassword(*diary.secret, kNewPassword));
        QCOMPARE(diary.files.fileBytes(), before);
        verifyEveryText(diary, *diary.key);
    }

    void reset_keepsEveryText_andTheRecoveryKeyOpensTheNewKey() {
        Diary diary;
        const DiaryKeyPtr newKey = diary.recovery().resetPassword(*diary.secret, kNewPassword);
        QVERIFY(!sameKey(*newKey, *diary.key));
        const QByteArray record = diary.database().firstPasswordRecord();
        QVERIFY(!Vault::openPasswordRecord(record, kOldPassword));
        const DiaryKeyPtr opened = Vault::openPasswordRecord(record, kNewPassword);
        QVERIFY(opened && sameKey(*opened, *newKey));
        verifyEveryText(diary, *opened);
        QVERIFY(sameKey(*diary.recovery().openDiaryKey(*diary.secret), *newKey));
        QVERIFY(diary.recovery().hasKey(*newKey));
    }

    // The recovery key also saves a diary whose password record is damaged.
    void reset_rescuesADamagedPasswordRecord() {
        Diary diary;
        diary.database().rewriteFirstPasswordRecord(QByteArray("bozuk"));
        const DiaryKeyPtr newKey = diary.recovery().resetPassword(*diary.secret, kNewPassword);
        const DiaryKeyPtr opened = Vault::openPasswordRecord(diary.database().firstPasswordRecord(), kNewPassword);
        QVERIFY(opened && sameKey(*opened, *newKey));
        verifyEveryText(diary, *opened);
    }

    void wrongSecret_resetWritesNothing() {
        Diary diary;
        const QByteArray before = diary.files.fileBytes();
        EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey,
                       diary.recovery().resetPassword(RecoverySecret::random(), kNewPassword));
        QCOMPARE(diary.files.fileBytes(), before);
    }

    void diaryWithoutRecoveryKey_saysSo_data() {
        QTest::addColumn<bool>("withTable");
        QTest::newRow("an older diary, without the table") << false;
        QTest::newRow("the table without a row") << true;
    }
    void diaryWithoutRecoveryKey_saysSo() {
        QFETCH(bool, withTable);
        Diary diary(false);
        if (!withTable)
            diary.files.execute(QStringLiteral("DROP TABLE KURTARMA"));
        QCOMPARE(DiarySchema::hasTable(SqliteConnection(diary.files.databasePath()), "KURTARMA"), withTable);
        QVERIFY(!diary.recovery().hasKey(*diary.key));
        QVERIFY(!diary.recovery().hasRecord());
        const QByteArray before = diary.files.fileBytes();
        EXPECT_FAILURE(FailureNumber::kNoRecoveryKey, diary.recovery().openDiaryKey(RecoverySecret::random()));
        EXPECT_FAILURE(FailureNumber::kNoRecoveryKey,
                       diary.recovery().resetPassword(RecoverySecret::random(), kNewPassword));
        QCOMPARE(diary.files.fileBytes(), before);
        diary.replaceKey(QString());
        QVERIFY(!diary.recovery().hasKey(*diary.key));
    }

    // A public key that no longer opens with the diary key is not trusted: the next key is not sealed to it.
    void publicKeyThatDoesNotOpen_isDroppedAtTheNextKey() {
        Diary diary;
        QByteArray publicKey = diary.column("ACIK");
        publicKey[publicKey.size() - 1] = char(publicKey.back() ^ 1);
        diary.setColumn("ACIK", publicKey);
        QVERIFY(!diary.recovery().hasKey(*diary.key));
        diary.replaceKey(QString());
        QVERIFY(!diary.recovery().hasRecord());
        EXPECT_FAILURE(FailureNumber::kNoRecoveryKey, diary.recovery().openDiaryKey(*diary.secret));
        verifyEveryText(diary, *diary.key);
    }

    // Computers of one synced diary take up each other's recovery public key; the newest wins everywhere, so one
    // recovery key opens the diary on each of them.
    void adoptedPublicKey_letsTheOtherComputersKeyOpenThisDiary_data() {
        QTest::addColumn<int>("keptGeneration");
        QTest::addColumn<int>("offeredGeneration");
        QTest::addColumn<bool>("offeredGreater"); // the offered key's bytes sort after the kept one's
        QTest::addColumn<bool>("adopted");
        QTest::newRow("none kept") << 0 << 1 << false << true;
        QTest::newRow("newer") << 1 << 2 << false << true;
        QTest::newRow("older") << 2 << 1 << true << false;
        QTest::newRow("same generation, greater key") << 1 << 1 << true << true;
        QTest::newRow("same generation, lesser key") << 1 << 1 << false << false;
    }
    void adoptedPublicKey_letsTheOtherComputersKeyOpenThisDiary() {
        QFETCH(int, keptGeneration);
        QFETCH(int, offeredGeneration);
        QFETCH(bool, offeredGreater);
        QFETCH(bool, adopted);
        Diary here(false);
        std::optional<RecoverySecret> kept;
        for (int i = 0; i < keptGeneration; ++i)
            kept = here.recovery().makeKey(*here.key);
        Diary there(false);
        // Keys of the offered generation until one sorts on the asked side of the kept one.
        std::optional<RecoverySecret> offered;
        std::optional<RecoveryPublicKey> offeredKey;
        for (;;) {
            for (int i = 0; i < offeredGeneration; ++i)
                offered = there.recovery().makeKey(*there.key);
            const SqliteConnection connection(there.files.databasePath(), SqliteConnection::Mode::ReadOnly);
            offeredKey = DiaryRecovery::readPublicKey(connection, *there.key);
            const std::optional<RecoveryPublicKey> keptKey =
                DiaryRecovery::readPublicKey(SqliteConnection(here.files.databasePath()), *here.key);
            if (!keptKey || (offeredKey->key > keptKey->key) == offeredGreater)
                break;
            there.files.execute(QStringLiteral("DELETE FROM KURTARMA"));
        }
        QCOMPARE(offeredKey->generation, offeredGeneration);
        {
            const SqliteConnection connection(here.files.databasePath());
            SqliteTransaction transaction(connection);
            QCOMPARE(DiaryRecovery::adoptPublicKey(connection, *here.key, *offeredKey), adopted);
            transaction.commit();
        }
        if (adopted) {
            QVERIFY(sameKey(*here.recovery().openDiaryKey(*offered), *here.key));
            if (kept)
                EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey, here.recovery().openDiaryKey(*kept));
        } else {
            QVERIFY(sameKey(*here.recovery().openDiaryKey(*kept), *here.key));
            EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey, here.recovery().openDiaryKey(*offered));
        }
    }

    void adoptedPublicKeyOfTheWrongSize_isRefused() {
        Diary diary(false);
        const SqliteConnection connection(diary.files.databasePath());
        EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey,
                       DiaryRecovery::adoptPublicKey(connection, *diary.key, {QByteArray(31, 'a'), 1}));
        QVERIFY(!diary.recovery().hasKey(*diary.key));
    }

    // The opened diary key is one the session's lock wipes, as a key opened with the password is.
    void openedKey_isWipedByTheLock() {
        Diary diary;
        const auto revocation = std::make_shared<KeyRevocation>();
        DiaryKeyPtr opened;
        {
            const KeyRevocation::Scope scope(revocation);
            opened = diary.recovery().openDiaryKey(*diary.secret);
        }
        QVERIFY(sameKey(*opened, *diary.key));
        revocation->revoke();
        QVERIFY(std::all_of(opened->data(), opened->data() + DiaryKey::kSize, [](unsigned char b) { return b == 0; }));
        EXPECT_FAILURE(FailureNumber::kKeyRevoked, Vault::keyId(*opened));
    }
};

QTEST_GUILESS_MAIN(TestDiaryRecovery)
#include "tst_DiaryRecovery.moc"

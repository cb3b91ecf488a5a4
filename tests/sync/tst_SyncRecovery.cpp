// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery key of a synced diary: made on one computer, it opens the diary key of every one; keys made apart end
// as one, and the computer whose key lost says so; a recovery travels as a password change; at a join the folder's
// key wins; a recovery key planted in the folder by anyone but a member of today's key is never taken up.
#include "DiaryRecovery.h"
#include "Failure.h"
#include "SqliteConnection.h"
#include "SyncFolderFiles.h"
#include "SyncJoin.h"
#include "SyncPasswordChange.h"
#include "SyncRecovery.h"
#include "SyncState.h"
#include "SyncTelling.h"
#include "SyncTestBed.h"

#include <QtTest>

namespace {
// The read-only connection is a temporary that lives until the read is done, so no handle on the
// diary stays open between passes. `key` must be the diary key held at that moment; after a
// password change the callers fetch it again with keyOf.
std::optional<RecoveryPublicKey> publicKeyOf(const QString& diaryPath, const DiaryKey& key) {
    return DiaryRecovery::readPublicKey(SqliteConnection(diaryPath, SqliteConnection::Mode::ReadOnly), key);
}

// Whether `secret` opens exactly the diary key `key` of the diary at `diaryPath`.
bool opens(const QString& diaryPath, const RecoverySecret& secret, const DiaryKey& key) {
    try {
        // Opening something is not enough: the key that comes out must have the id of `key`, so a
        // secret that still opened an earlier diary key would count as a no.
        return Vault::keyId(*DiaryRecovery(diaryPath).openDiaryKey(secret)) == Vault::keyId(key);
    } catch (const Failure&) {
        // A secret that does not fit ends in a Failure, which is an ordinary "no" here; any other
        // exception goes through and fails the test.
        return false;
    }
}

// Installations pass in index order, so in one round a change made on 0 reaches the later ones,
// but a change made on the last reaches 0 only in the next round. Hence two rounds by default; one
// is enough where the diaries only have to start syncing.
void passAll(SyncTestBed& bed, int rounds = 2) {
    for (int round = 0; round < rounds; ++round)
        for (int index = 0; index < bed.count(); ++index)
            bed.pass(index);
}

// The state is dereferenced unchecked, so the installation must have passed at least once before.
SyncState stateOf(const SyncTestBed& bed, int index) {
    return *SyncStateTable::load(SqliteConnection(bed.diaryPath(index), SqliteConnection::Mode::ReadOnly));
}

// A file of a writer `installation` of the diary of installation 0, sealed under `key`, that tells a recovery key.
QString plantRecoveryRecord(const SyncTestBed& bed, const DiaryKey& key, const QByteArray& installation,
                            const QByteArray& publicKey, qint64 generation) {
    SyncFileHead head;
    head.type = SyncFileHead::Type::Records;
    head.diary = stateOf(bed, 0).diary;
    head.installation = installation;
    // Sequence 1 in the head agrees with the 1 in the file name below; a reader hands the name's
    // number to SyncFormat::read along with the bytes.
    head.sequence = 1;
    // This generation belongs to the file head and stays 1. The `generation` argument goes only
    // into the record's text.
    head.generation = 1;
    // The record's text is the public key followed by its generation as eight little-endian bytes.
    // The number is written at offset kSize, so `publicKey` must be exactly that long. A
    // generation of 1000 is 0x3E8 and gives the bytes E8 03 and six zeros.
    QByteArray text = publicKey;
    text.append(8, '\0');
    qToLittleEndian(generation, text.data() + RecoveryPublicKey::kSize);
    std::vector<SyncRecord> records;
    records.emplace_back(SyncRecord::Type::RecoveryKey, QByteArray(), QString(), QString(), text);
    const QString folder = SyncFolderFiles::installationFolder(bed.syncFolder(0), installation);
    QDir().mkpath(folder);
    SyncFolderFiles::writeOnce(folder, SyncFormat::fileName(1, 0), SyncFormat::write(head, key, records));
    return QDir(folder).filePath(SyncFormat::fileName(1, 0));
}
} // namespace

// Every test builds its own beds, so none depends on the order in which they run.
class SyncRecoveryTest final : public QObject {
    Q_OBJECT

private slots:
    void madeOnOneComputer_opensTheDiaryKeyOfEvery() {
        SyncTestBed bed(3);
        passAll(bed, 1);
        // Made on the middle installation, so the key has to travel both ways: 2 gets it in the
        // first round that follows, while 0, which passes before 1 has told it, gets it in the
        // second.
        const RecoverySecret secret = DiaryRecovery(bed.diaryPath(1)).makeKey(*bed.keyOf(1));
        passAll(bed);
        const std::optional<RecoveryPublicKey> made = publicKeyOf(bed.diaryPath(1), *bed.keyOf(1));
        QVERIFY(made);
        for (int index = 0; index < bed.count(); ++index) {
            const std::optional<RecoveryPublicKey> held = publicKeyOf(bed.diaryPath(index), *bed.keyOf(index));
            QVERIFY(held);
            QCOMPARE(held->key, made->key);
            QCOMPARE(held->generation, made->generation);
            QVERIFY(opens(bed.diaryPath(index), secret, *bed.keyOf(index)));
        }
        // What the folder carries of it is sealed: the public key's bytes are nowhere in the clear.
        QVERIFY(!bed.folderBytes(0).contains(made->key));
    }

    void keysMadeApart_endAsOne_andOnlyTheLoserIsTold_data() {
        QTest::addColumn<int>("madeOn0");
        QTest::addColumn<int>("madeOn1");
        QTest::newRow("one on each") << 1 << 1;
        QTest::newRow("two here, one there") << 2 << 1;
        QTest::newRow("one here, three there") << 1 << 3;
    }

    void keysMadeApart_endAsOne_andOnlyTheLoserIsTold() {
        QFETCH(int, madeOn0);
        QFETCH(int, madeOn1);
        SyncTestBed bed(2);
        passAll(bed, 1);
        std::vector<RecoverySecret> secrets;
        for (const auto& [index, times] : {std::pair(0, madeOn0), std::pair(1, madeOn1)}) {
            // Makes and drops all but the last key, whose secret alone is kept: with `times` at 3
            // the loop runs twice and the third key is the one pushed below.
            for (int made = 1; made < times; ++made)
                DiaryRecovery(bed.diaryPath(index)).makeKey(*bed.keyOf(index));
            secrets.push_back(DiaryRecovery(bed.diaryPath(index)).makeKey(*bed.keyOf(index)));
        }
        const std::optional<RecoveryPublicKey> keys[] = {publicKeyOf(bed.diaryPath(0), *bed.keyOf(0)),
                                                         publicKeyOf(bed.diaryPath(1), *bed.keyOf(1))};
        // The higher generation wins, and between equal ones the greater key does. The key bytes
        // differ from run to run, so the winner of a tie cannot be written into the data rows and
        // is worked out here, before any pass replaces a key.
        const int winner =
            std::pair(keys[0]->generation, keys[0]->key) > std::pair(keys[1]->generation, keys[1]->key) ? 0 : 1;
        int told[2] = {0, 0};
        // Three rounds are more than the keys need to settle, so a loss told again at a later pass
        // would push the count above 1.
        for (int round = 0; round < 3; ++round)
            for (int index = 0; index < 2; ++index)
                if (bed.pass(index).recoveryKeyLost == SyncRecovery::Lost::MadeHere)
                    ++told[index];
        QCOMPARE(told[winner], 0);
        QCOMPARE(told[1 - winner], 1);
        for (int index = 0; index < 2; ++index) {
            QCOMPARE(publicKeyOf(bed.diaryPath(index), *bed.keyOf(index))->key, keys[winner]->key);
            QVERIFY(opens(bed.diaryPath(index), secrets[winner], *bed.keyOf(index)));
            // The losing secret must stop working everywhere, also on the computer that made it.
            QVERIFY(!opens(bed.diaryPath(index), secrets[1 - winner], *bed.keyOf(index)));
        }
    }

    void recovery_travelsAsAPasswordChange() {
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("önce"));
        passAll(bed, 1);
        const RecoverySecret secret = DiaryRecovery(bed.diaryPath(0)).makeKey(*bed.keyOf(0));
        passAll(bed);
        // The secret was made on installation 0 and is used on installation 1, which holds only
        // what the passes brought it.
        const DiaryKeyPtr reset = DiaryRecovery(bed.diaryPath(1)).resetPassword(secret, QStringLiteral("yeni parola"));
        // The bed has to be given the new key before the save and the pass below, which work with
        // the key it holds for that installation.
        bed.setKey(1, reset);
        bed.save(1, QStringLiteral("kurtarmadan sonra"));
        bed.pass(1);
        // Installation 0 still holds the old key, so its pass can only report the change; it goes
        // on once the new password has been adopted.
        QVERIFY(bed.pass(0).passwordChangedElsewhere);
        const DiaryKeyPtr adopted = SyncPasswordChange::adopt(bed.diaryPath(0), bed.syncFolder(0), *bed.keyOf(0),
                                                              QStringLiteral("yeni parola"));
        QVERIFY(adopted);
        // Adopting yields the very key the reset made, not another one under the same password.
        QCOMPARE(Vault::keyId(*adopted), Vault::keyId(*reset));
        bed.setKey(0, adopted);
        passAll(bed);
        QCOMPARE(bed.entries(0), bed.entries(1));
        QCOMPARE(bed.entries(0).size(), 2);
        for (int index = 0; index < 2; ++index)
            QVERIFY(opens(bed.diaryPath(index), secret, *bed.keyOf(index)));
    }

    void join_folderRecoveryKeyWins_andTheJoinerIsToldOnce() {
        SyncTestBed folderDiary(1);
        folderDiary.pass(0);
        const RecoverySecret folderSecret = DiaryRecovery(folderDiary.diaryPath(0)).makeKey(*folderDiary.key());
        folderDiary.pass(0);
        SyncTestBed joiner(1, true, QStringLiteral("başka"));
        // The joiner's own key stands after more changes than the folder's: the folder's wins all the same.
        DiaryRecovery(joiner.diaryPath(0)).makeKey(*joiner.key());
        const RecoverySecret ownSecret = DiaryRecovery(joiner.diaryPath(0)).makeKey(*joiner.key());
        const QString folder = folderDiary.syncFolder(0);
        const std::optional<SyncFolderDiary> found = SyncJoin::otherDiaryIn(folder, joiner.diaryPath(0), *joiner.key());
        QVERIFY(found);
        // "yer" is also the place named by the passes below; another one would make them count as
        // a diary that has moved.
        const DiaryKeyPtr joined =
            SyncJoin::join(*found, joiner.diaryPath(0), *joiner.key(), QStringLiteral("parola"), "yer");
        QVERIFY(joined);
        // Until the folder's key arrives, the joiner's own still opens its diary.
        QVERIFY(opens(joiner.diaryPath(0), ownSecret, *joined));
        const std::atomic<bool> stop{false};
        // The joiner's own bed would pass through its own folder with the key from before the
        // join, so the pass is put together by hand with the other bed's folder and the joined
        // key.
        const auto pass = [&] {
            return SyncPass(
                       {joiner.diaryPath(0), folder, "yer", QString(), joined, QDateTime::currentDateTimeUtc(), {}},
                       stop)
                .run();
        };
        const SyncOutcome first = pass();
        // HadAtJoin, not MadeHere: the key was lost by joining, and the next pass no longer tells
        // it.
        QCOMPARE(first.recoveryKeyLost, SyncRecovery::Lost::HadAtJoin);
        QVERIFY(SyncTelling().after(first, folder)->contains(QStringLiteral("öteki bilgisayarda gösterilen")));
        QCOMPARE(pass().recoveryKeyLost, SyncRecovery::Lost::None);
        // Gives the folder's diary its chance to meet whatever the joiner wrote; its own recovery
        // key must still stand afterwards.
        folderDiary.pass(0);
        QVERIFY(opens(joiner.diaryPath(0), folderSecret, *joined));
        QVERIFY(!opens(joiner.diaryPath(0), ownSecret, *joined));
        QVERIFY(opens(folderDiary.diaryPath(0), folderSecret, *folderDiary.key()));
    }

    void join_ofADiaryWithAKey_intoAFolderWithNone_keepsThatKeyEverywhere() {
        SyncTestBed folderDiary(1);
        folderDiary.pass(0);
        SyncTestBed joiner(1, true, QStringLiteral("başka"));
        const RecoverySecret ownSecret = DiaryRecovery(joiner.diaryPath(0)).makeKey(*joiner.key());
        const QString folder = folderDiary.syncFolder(0);
        const std::optional<SyncFolderDiary> found = SyncJoin::otherDiaryIn(folder, joiner.diaryPath(0), *joiner.key());
        const DiaryKeyPtr joined =
            SyncJoin::join(*found, joiner.diaryPath(0), *joiner.key(), QStringLiteral("parola"), "yer");
        QVERIFY(joined);
        const std::atomic<bool> stop{false};
        const SyncOutcome outcome =
            SyncPass({joiner.diaryPath(0), folder, "yer", QString(), joined, QDateTime::currentDateTimeUtc(), {}}, stop)
                .run();
        // The folder has no recovery key to set against the joiner's, so nothing is lost and
        // nothing is told; the pass below carries the key to the folder's diary.
        QCOMPARE(outcome.recoveryKeyLost, SyncRecovery::Lost::None);
        folderDiary.pass(0);
        QVERIFY(opens(joiner.diaryPath(0), ownSecret, *joined));
        QVERIFY(opens(folderDiary.diaryPath(0), ownSecret, *folderDiary.key()));
    }

    void plantedRecoveryKey_isNeverTakenUp_data() {
        QTest::addColumn<QString>("writer");
        QTest::newRow("no member: a key of its own") << QStringLiteral("stranger");
        QTest::newRow("an old password's key") << QStringLiteral("old key");
        QTest::newRow("a member's record changed on the way") << QStringLiteral("changed");
        QTest::newRow("a member's file moved to another writer") << QStringLiteral("moved");
    }

    void plantedRecoveryKey_isNeverTakenUp() {
        QFETCH(QString, writer);
        SyncTestBed bed(2);
        passAll(bed, 1);
        const DiaryKeyPtr oldKey = bed.keyOf(0);
        // The password change leaves `oldKey` as a key that was once valid for this diary. The
        // real recovery key is made only after both installations have gone over to the new one.
        bed.setKey(0, bed.database(0).changePassword(*oldKey, QStringLiteral("yeni parola")));
        bed.pass(0);
        QVERIFY(bed.pass(1).passwordChangedElsewhere);
        bed.setKey(1, SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1),
                                                QStringLiteral("yeni parola")));
        QVERIFY(bed.keyOf(1));
        const RecoverySecret secret = DiaryRecovery(bed.diaryPath(0)).makeKey(*bed.keyOf(0));
        passAll(bed);
        // Two random ids joined give the planted key its length. It is planted with generation
        // 1000, far above that of the key just made, so it would win if generations alone decided.
        const QByteArray planted = SyncFormat::randomId() + SyncFormat::randomId();
        const QByteArray stranger = SyncFormat::randomId();
        if (writer == QStringLiteral("stranger")) {
            plantRecoveryRecord(bed, *DiaryKey::random(), stranger, planted, 1000);
        } else if (writer == QStringLiteral("old key")) {
            plantRecoveryRecord(bed, *oldKey, stranger, planted, 1000);
        } else {
            // Both remaining cases start from a file sealed under today's key, which is then read
            // back, deleted and written again with one thing wrong.
            const QString path = plantRecoveryRecord(bed, *bed.keyOf(0), stranger, planted, 1000);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // The untouched file must go: it is sealed under today's key and would count as a
            // member's. Removing it also frees its name for the changed copy.
            file.remove();
            if (writer == QStringLiteral("changed"))
                bytes[bytes.size() - 20] = char(bytes[bytes.size() - 20] ^ 1);
            // The changed file returns to the folder of its writer with one bit flipped. The moved
            // one keeps every byte but lands in the folder of a new random installation, which its
            // head does not name.
            const QString folder = SyncFolderFiles::installationFolder(
                bed.syncFolder(0), writer == QStringLiteral("moved") ? SyncFormat::randomId() : stranger);
            QDir().mkpath(folder);
            SyncFolderFiles::writeOnce(folder, SyncFormat::fileName(1, 0), bytes);
        }
        for (int index = 0; index < 2; ++index) {
            const SyncOutcome outcome = bed.pass(index);
            QCOMPARE(outcome.recoveryKeyLost, SyncRecovery::Lost::None);
            // These two files must be reported as set aside, exactly one on each installation. For
            // the other two writers only the outcome for the recovery key is checked.
            if (writer == QStringLiteral("changed") || writer == QStringLiteral("moved"))
                QCOMPARE(outcome.setAside.size(), 1);
            QVERIFY(publicKeyOf(bed.diaryPath(index), *bed.keyOf(index))->key != planted);
            QVERIFY(opens(bed.diaryPath(index), secret, *bed.keyOf(index)));
        }
    }
};

QTEST_GUILESS_MAIN(SyncRecoveryTest)
#include "tst_SyncRecovery.moc"

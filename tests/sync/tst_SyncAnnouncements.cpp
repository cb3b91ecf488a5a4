// SPDX-License-Identifier: GPL-3.0-or-later
// Key announcements count only when a member made them: one planted by whoever can write into the folder, knowing
// only what plain heads show, is never asked for nor adopted, and the real new password still opens the new key. A
// chain of changes made while a computer was away opens with the newest password.
#include "SyncAnnouncements.h"
#include "SyncFolderFiles.h"
#include "SyncPasswordChange.h"
#include "SyncTestBed.h"
#include "Vault.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
const QString kPlanterPassword = QStringLiteral("sızan");

enum class Proof { None, OwnKey, MadeUpForTheDiaryKey, CopiedFromAMember };

void writeFile(const QString& folder, quint64 sequence, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(SyncFormat::fileName(sequence, 0)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A member's announcement as anyone sees it in the folder: its plain head.
SyncFoundHead anAnnouncementIn(const QString& folder) {
    for (const SyncFoundHead& found : SyncFolderFiles::heads(folder))
        if (found.head.type == SyncFileHead::Type::Keys)
            return found;
    return {};
}

// An announcement made without any key of the diary: a fresh key under a password of the planter's choosing, placed
// as file `sequence` of `installation`, standing after many password changes.
QByteArray plantedAnnouncement(const SyncFoundHead& seen, const QByteArray& installation, quint64 sequence,
                               Proof proof) {
    const DiaryKeyPtr key = DiaryKey::random();
    SyncFileHead head;
    head.type = SyncFileHead::Type::Keys;
    head.diary = seen.head.diary;
    head.installation = installation;
    head.sequence = sequence;
    head.generation = 99;
    head.passwordRecord = Vault::createPasswordRecord(kPlanterPassword, *key);
    std::vector<const DiaryKey*> provers;
    if (proof == Proof::OwnKey)
        provers.push_back(key.get());
    else if (proof == Proof::MadeUpForTheDiaryKey)
        head.proofs.push_back({seen.head.diary, QByteArray(48, 'p')});
    else if (proof == Proof::CopiedFromAMember)
        head.proofs = seen.head.proofs;
    std::vector<SyncRecord> records;
    records.emplace_back(SyncRecord::Type::OlderKey, QByteArray(), QString(), QString(), QByteArray(32, 'k'));
    return SyncFormat::write(head, *key, records, provers);
}

// A key announcement of `key`, proven with `provers`, listing `older` as the keys it replaced.
void announce(const QString& folder, const QByteArray& diary, quint64 sequence, const DiaryKey& key,
              const QString& password, quint64 generation, const std::vector<const DiaryKey*>& provers,
              const std::vector<const DiaryKey*>& older) {
    SyncFileHead head;
    head.type = SyncFileHead::Type::Keys;
    head.diary = diary;
    head.installation = QByteArray(16, 'a');
    head.sequence = sequence;
    head.generation = generation;
    head.passwordRecord = Vault::createPasswordRecord(password, key);
    std::vector<SyncRecord> records;
    for (const DiaryKey* each : older)
        records.emplace_back(SyncRecord::Type::OlderKey, QByteArray(), QString(), QString(),
                             QByteArray(reinterpret_cast<const char*>(each->data()), DiaryKey::kSize));
    writeFile(SyncFolderFiles::installationFolder(folder, head.installation), sequence,
              SyncFormat::write(head, key, records, provers));
}

SyncFormat::KeyLookup holding(const DiaryKey& key) {
    return [&key](const QByteArray& id) { return id == Vault::keyId(key) ? &key : nullptr; };
}
} // namespace

class SyncAnnouncementsTest final : public QObject {
    Q_OBJECT

private slots:
    void plantedAnnouncement_isNeverAskedFor_norAdopted_andTheRealPasswordStillWorks_data() {
        QTest::addColumn<bool>("inAMembersFolder");
        QTest::addColumn<int>("proof");
        QTest::newRow("own folder, no proof") << false << int(Proof::None);
        QTest::newRow("own folder, proven with its own key") << false << int(Proof::OwnKey);
        QTest::newRow("member's folder, a made-up proof") << true << int(Proof::MadeUpForTheDiaryKey);
        QTest::newRow("member's folder, a member's proof copied") << true << int(Proof::CopiedFromAMember);
    }

    void plantedAnnouncement_isNeverAskedFor_norAdopted_andTheRealPasswordStillWorks() {
        QFETCH(bool, inAMembersFolder);
        QFETCH(int, proof);
        SyncTestBed bed(2);
        bed.pass(0);
        bed.pass(1);
        const SyncFoundHead seen = anAnnouncementIn(bed.syncFolder(0));
        QVERIFY(!seen.head.diary.isEmpty());
        // Where a pass reads it next: the first file of a folder of its own, or the member's next file.
        const QByteArray installation = inAMembersFolder ? seen.installation : SyncFormat::randomId();
        const QString folder = SyncFolderFiles::installationFolder(bed.syncFolder(0), installation);
        const std::vector<SyncFileName> files = SyncFolderFiles::list(folder).files;
        const quint64 sequence = files.empty() ? 1 : files.back().sequence + 1;
        writeFile(folder, sequence, plantedAnnouncement(seen, installation, sequence, Proof(proof)));

        QVERIFY(!bed.pass(1).passwordChangedElsewhere);
        QVERIFY(!SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1), kPlanterPassword));

        bed.setKey(0, bed.database(0).changePassword(*bed.keyOf(0), QStringLiteral("yeni parola")));
        bed.save(0, QStringLiteral("yeni anahtarla"));
        bed.pass(0);
        QVERIFY(!bed.pass(0).passwordChangedElsewhere);
        QVERIFY(bed.pass(1).passwordChangedElsewhere);
        const QByteArray before = bed.diaryBytes(1);
        QVERIFY(!SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1), kPlanterPassword));
        QCOMPARE(bed.diaryBytes(1), before);
        const DiaryKeyPtr adopted = SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1),
                                                              QStringLiteral("yeni parola"));
        QVERIFY(adopted);
        bed.setKey(1, adopted);
        QVERIFY(!bed.pass(1).passwordChangedElsewhere);
        QCOMPARE(bed.entries(1), bed.entries(0));
        QVERIFY(Vault::openPasswordRecord(bed.database(1).firstPasswordRecord(), QStringLiteral("yeni parola")));
    }

    // Computer 1 is away while the password changes twice and a stranger plants an announcement that stands after
    // both: the newest password takes computer 1 to the newest key.
    void chainOfChangesWhileAway_isTakenUpWithTheNewestPassword() {
        SyncTestBed bed(2);
        bed.pass(0);
        bed.pass(1);
        bed.save(1, QStringLiteral("uzaktaki bilgisayarda"));
        for (const QString& password : {QStringLiteral("ara"), QStringLiteral("son")}) {
            bed.setKey(0, bed.database(0).changePassword(*bed.keyOf(0), password));
            bed.save(0, password + QStringLiteral(" ile yazılan"));
            bed.pass(0);
        }
        const SyncFoundHead seen = anAnnouncementIn(bed.syncFolder(0));
        const QByteArray stranger = SyncFormat::randomId();
        writeFile(SyncFolderFiles::installationFolder(bed.syncFolder(0), stranger), 1,
                  plantedAnnouncement(seen, stranger, 1, Proof::OwnKey));

        QVERIFY(bed.pass(1).passwordChangedElsewhere);
        const DiaryKeyPtr adopted =
            SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1), QStringLiteral("son"));
        QVERIFY(adopted);
        QCOMPARE(Vault::keyId(*adopted), Vault::keyId(*bed.keyOf(0)));
        bed.setKey(1, adopted);
        QVERIFY(!bed.pass(1).passwordChangedElsewhere);
        QVERIFY(!bed.pass(0).passwordChangedElsewhere);
        bed.pass(0);
        QCOMPARE(bed.entries(1).size(), 3);
        QCOMPARE(bed.entries(0), bed.entries(1));
    }

    // K2 is proven with K1, which this diary holds; K3 only with K2, which it lacks. K3 is plausible through K2's
    // announcement and opens with its password, as its own records give K2. An announcement that names K2 as well
    // but was made without it opens with a password (the planter's, here the same) and is still refused.
    void keyProvenOnlyThroughAnotherAnnouncement_opensWhenItsChainLeadsBack() {
        QTemporaryDir folder;
        const DiaryKeyPtr first = DiaryKey::random();
        const DiaryKeyPtr second = DiaryKey::random();
        const DiaryKeyPtr third = DiaryKey::random();
        const DiaryKeyPtr planted = DiaryKey::random();
        const QByteArray diary = Vault::keyId(*first);
        const QString newest = QStringLiteral("en yeni");
        announce(folder.path(), diary, 1, *second, QStringLiteral("ikinci"), 2, {first.get()}, {first.get()});
        announce(folder.path(), diary, 2, *third, newest, 3, {second.get()}, {second.get(), first.get()});
        SyncFileHead forged;
        forged.type = SyncFileHead::Type::Keys;
        forged.diary = diary;
        forged.installation = QByteArray(16, 'b');
        forged.sequence = 1;
        forged.passwordRecord = Vault::createPasswordRecord(newest, *planted);
        forged.proofs.push_back({Vault::keyId(*second), QByteArray(48, 'p')});
        writeFile(SyncFolderFiles::installationFolder(folder.path(), forged.installation), 1,
                  SyncFormat::write(forged, *planted, {}));

        const std::vector<SyncFoundHead> announcements =
            SyncAnnouncements::of(SyncFolderFiles::heads(folder.path()), diary);
        QCOMPARE(announcements.size(), std::size_t(3));
        const std::vector<SyncAnnouncement> members = SyncAnnouncements::ofMembers(announcements, holding(*first));
        QCOMPARE(members.size(), std::size_t(3));
        QVERIFY(members[0].proven);
        QCOMPARE(members[0].generation, quint64(2));
        QVERIFY(!members[1].proven);
        QCOMPARE(members[1].generation, quint64(3));

        const std::optional<SyncAdoptedKey> opened =
            SyncAnnouncements::open(members, announcements, holding(*first), newest);
        QVERIFY(opened);
        QCOMPARE(opened->keyId, Vault::keyId(*third));
        QCOMPARE(opened->generation, quint64(3));
        // Without the announcement of K2 nothing leads back: K3 is refused, and so is the planted key.
        const std::vector<SyncFoundHead> withoutSecond(announcements.begin() + 1, announcements.end());
        QVERIFY(!SyncAnnouncements::open(SyncAnnouncements::unproven(withoutSecond), withoutSecond, holding(*first),
                                         newest));
    }
};

QTEST_GUILESS_MAIN(SyncAnnouncementsTest)
#include "tst_SyncAnnouncements.moc"

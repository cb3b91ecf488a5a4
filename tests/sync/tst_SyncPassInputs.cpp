// SPDX-License-Identifier: GPL-3.0-or-later
// Passes given what a real diary and a real folder hand them: a pass cut after its files are in place, an entry of
// another shape, a cloned installation, a disk unmounted from under its mount point, a diary that took in another's
// export before joining its folder. None of them stops the others, and nothing is told twice.
#include "DiaryExport.h"
#include "DiaryImport.h"
#include "DiarySchema.h"
#include "DiaryTags.h"
#include "SqliteConnection.h"
#include "SyncFolderFiles.h"
#include "SyncJoin.h"
#include "SyncLedger.h"
#include "SyncState.h"
#include "SyncTelling.h"
#include "SyncTestBed.h"
#include "YearsReader.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

namespace {
struct Crash {};

using TypedRecords = std::vector<std::pair<SyncFileHead::Type, SyncRecord>>;

// Every record of the sync files in `folder`, each of which must open with `key`, with the type of its file.
void readRecords(const QString& folder, const DiaryKey& key, TypedRecords& records) {
    const QByteArray keyId = Vault::keyId(key);
    const SyncFormat::KeyLookup keys = [&](const QByteArray& id) { return id == keyId ? &key : nullptr; };
    for (const SyncFoundHead& found : SyncFolderFiles::heads(folder)) {
        const std::optional<QByteArray> bytes = SyncFolderFiles::read(found.name.path);
        QVERIFY2(bytes, qPrintable(found.name.path));
        const SyncFormat::ReadFile file = SyncFormat::read(
            *bytes, {found.head.diary, found.installation, found.name.sequence, found.name.revision}, keys);
        QCOMPARE(file.problem, SyncFormat::Problem::None);
        for (const SyncRecord& record : file.records)
            records.emplace_back(found.head.type, record);
    }
}

qsizetype countOf(const TypedRecords& records, SyncRecord::Type type) {
    return std::count_if(records.begin(), records.end(),
                         [type](const auto& typed) { return typed.second.type == type; });
}

qsizetype filesIn(const QString& folder) {
    qsizetype count = 0;
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();
         files.next())
        ++count;
    return count;
}

QByteArray installationOf(const SyncTestBed& bed, int index) {
    const SqliteConnection connection(bed.diaryPath(index), SqliteConnection::Mode::ReadOnly);
    return SyncStateTable::load(connection)->installation;
}

// One pass of installation `index` of `bed` through `folder` as if it were at `place`.
SyncOutcome passIn(const SyncTestBed& bed, int index, const QString& folder, const QByteArray& place,
                   const DiaryKeyPtr& key) {
    const std::atomic<bool> stop{false};
    return SyncPass({bed.diaryPath(index),
                     folder,
                     place,
                     QStringLiteral("Bilgisayar %1").arg(index),
                     key,
                     QDateTime::currentDateTimeUtc(),
                     {}},
                    stop)
        .run();
}

SyncOutcome passAt(const SyncTestBed& bed, int index, const QByteArray& place, const DiaryKeyPtr& key) {
    return passIn(bed, index, bed.syncFolder(index), place, key);
}

// How a diary that synced through a folder comes to another place.
enum class PlaceChange { AnotherFolder, AnotherFolderNotKept, FolderMoved, AnotherMachine };
} // namespace

Q_DECLARE_METATYPE(PlaceChange)

namespace {

qint64 tagCount(const SyncTestBed& bed, int index, const DiaryKeyPtr& key, const QString& tag) {
    const std::atomic<bool> cancel{false};
    const std::optional<YearsBuild> build = YearsReader::read(bed.database(index), *key, cancel);
    const std::optional<TagSummary> summary = build ? build->index->tag(tag) : std::nullopt;
    return summary ? summary->entries : 0;
}
} // namespace

class SyncPassInputsTest final : public QObject {
    Q_OBJECT

private slots:
    // The pass ends once its files are in place, before it records them, as when a folder's flush fails after the
    // rename: the next pass finds them in place and counts them as written, announcement and name included.
    void passCutOnceItsFilesAreInPlace_announcesTheKeyAndTellsTheNameOnce() {
        SyncTestBed bed(1);
        bed.save(0, QStringLiteral("bir"));
        bool cut = false;
        try {
            bed.pass(0, [](SyncStep step) {
                if (step == SyncStep::FileWritten)
                    throw Crash{};
            });
        } catch (const Crash&) {
            cut = true;
        }
        QVERIFY(cut);
        const qsizetype filesAfterCut = filesIn(bed.syncFolder(0));
        QVERIFY(filesAfterCut > 0);
        for (int pass = 0; pass < 3; ++pass) {
            const SyncOutcome outcome = bed.pass(0);
            QVERIFY(!outcome.tookNewId);
            QCOMPARE(outcome.sent, 0);
        }
        QCOMPARE(filesIn(bed.syncFolder(0)), filesAfterCut);
        TypedRecords records;
        readRecords(bed.syncFolder(0), *bed.key(), records);
        QCOMPARE(std::count_if(records.begin(), records.end(),
                               [](const auto& typed) { return typed.first == SyncFileHead::Type::Keys; }),
                 1);
        QCOMPARE(countOf(records, SyncRecord::Type::Place), 1);
        QCOMPARE(countOf(records, SyncRecord::Type::Name), 1);
        QCOMPARE(countOf(records, SyncRecord::Type::EntryAdded), 1);
    }

    // An entry whose date or time a save would refuse, written into the diary as an old import could: every
    // receiver refuses a file that carries one, so it stays in this diary, unchanged, and the status line names it.
    // The entries around it travel.
    // An entry whose text no longer opens here (its bytes damaged on this disk) is not published, wherever it lies
    // among the others; they travel, and it holds up no entry written later.
    void entryThatDoesNotOpenHere_isLeftOut_andHoldsUpNoOther_data() {
        QTest::addColumn<int>("damaged");
        QTest::newRow("first") << 0;
        QTest::newRow("between") << 1;
        QTest::newRow("last") << 2;
    }
    void entryThatDoesNotOpenHere_isLeftOut_andHoldsUpNoOther() {
        QFETCH(int, damaged);
        SyncTestBed bed(2);
        const QStringList texts{QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("üç")};
        for (const QString& text : texts)
            bed.save(0, text);
        {
            const SqliteConnection connection(bed.diaryPath(0));
            SqliteStatement damage(connection, "UPDATE HAYAT SET VERI = VERI || x'00' "
                                               "WHERE SAY = (SELECT SAY FROM HAYAT ORDER BY SAY LIMIT 1 OFFSET ?)");
            damage.bind(1, qint64(damaged));
            damage.run();
        }
        QCOMPARE(bed.pass(0).sent, 2);
        QCOMPARE(bed.pass(1).received, 2);
        bed.save(0, QStringLiteral("dört"));
        QCOMPARE(bed.pass(0).sent, 1);
        QCOMPARE(bed.pass(1).received, 1);
        QStringList arrived = texts;
        arrived.removeAt(damaged);
        arrived << QStringLiteral("dört");
        const QStringList entries = bed.entries(1);
        QCOMPARE(entries.size(), arrived.size());
        for (const QString& text : arrived)
            QVERIFY2(std::any_of(entries.begin(), entries.end(),
                                 [&text](const QString& entry) { return entry.endsWith(u' ' + text); }),
                     qPrintable(text));
    }

    void entryOfAnotherShape_staysHere_namedOnTheStatusLine_andHoldsUpNoOther_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("year 10000") << QStringLiteral("01.01.10000") << QStringLiteral("12:00:00");
        QTest::newRow("short date") << QStringLiteral("7.5.2006") << QStringLiteral("14:05:09");
        QTest::newRow("time") << QStringLiteral("07.05.2006") << QStringLiteral("öğlen");
    }
    void entryOfAnotherShape_staysHere_namedOnTheStatusLine_andHoldsUpNoOther() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("önce"));
        bed.save(0, QStringLiteral("biçimsiz"), date, time);
        bed.save(0, QStringLiteral("sonra"));
        const SyncOutcome published = bed.pass(0);
        const QString shown = date + QStringLiteral(" - ") + time;
        QCOMPARE(published.sent, 2);
        QCOMPARE(published.keptHere, QStringList{shown});
        const std::optional<QString> line = SyncTelling().after(published, bed.syncFolder(0));
        QVERIFY(line && line->contains(shown));

        const SyncOutcome received = bed.pass(1);
        QCOMPARE(received.received, 2);
        QVERIFY(received.setAside.isEmpty());
        bed.save(0, QStringLiteral("daha sonra"));
        QCOMPARE(bed.pass(0).keptHere, QStringList{shown});
        QCOMPARE(bed.pass(1).received, 1);
        QCOMPARE(bed.entries(1).size(), 3);
        QVERIFY(bed.entries(0).contains(date + u' ' + time + QStringLiteral(" biçimsiz")));
        QCOMPARE(bed.entries(0).size(), 4);
        TypedRecords records;
        readRecords(bed.syncFolder(0), *bed.key(), records);
        QCOMPARE(countOf(records, SyncRecord::Type::EntryAdded), 3);
    }

    // Two program folders of a cloned disk: one DATA.MDB with its sync state, at the same place. They pass in turn,
    // each saving between its passes, then without saving. After the first rounds each keeps an id of its own, a
    // pass writes one file for its one new entry and nothing more, and every entry is once in each diary.
    void clonedInstallations_settleOnAnIdEach_andTheFolderStopsGrowing() {
        SyncTestBed bed(1);
        bed.save(0, QStringLiteral("kopyalanmadan önce"));
        const QByteArray place = bed.place(0);
        passAt(bed, 0, place, bed.key());
        const int clone = bed.addCopyOf(0);
        QCOMPARE(bed.syncFolder(clone), bed.syncFolder(0));
        QStringList saved{QStringLiteral("kopyalanmadan önce")};
        constexpr int kSettlingRounds = 2;
        constexpr int kSavingRounds = 5;
        constexpr int kRounds = 8;
        QList<QByteArray> lastIds;
        qsizetype lastFiles = 0;
        for (int round = 0; round < kRounds; ++round) {
            const bool saving = round < kSavingRounds;
            for (const int index : {0, clone}) {
                if (saving) {
                    saved << QStringLiteral("kurulum %1, tur %2").arg(index).arg(round);
                    bed.save(index, saved.last());
                }
                passAt(bed, index, place, bed.key());
            }
            const QList<QByteArray> ids{installationOf(bed, 0), installationOf(bed, clone)};
            const qsizetype files = filesIn(bed.syncFolder(0));
            if (round >= kSettlingRounds) {
                QCOMPARE(ids, lastIds);
                QCOMPARE(files - lastFiles, saving ? 2 : 0);
            }
            lastIds = ids;
            lastFiles = files;
        }
        QVERIFY(lastIds[0] != lastIds[1]);
        saved.sort();
        for (const int index : {0, clone}) {
            QStringList texts;
            for (const QString& entry : bed.entries(index))
                texts << entry.section(u' ', 2);
            texts.sort();
            QCOMPARE(texts, saved);
        }
        QCOMPARE(bed.database(0).countEntries(), qint64(saved.size()));
    }

    // A disk unmounted from under its mount point leaves the bare folder: it counts as missing, nothing is written
    // onto it, and once the disk is back the pass goes on as before. A folder newly chosen is empty too, and works.
    void bareMountPoint_isMissing_whileANewEmptyFolderWorks() {
        SyncTestBed bed(1);
        bed.save(0, QStringLiteral("bir"));
        bed.pass(0);
        const QString folder = bed.syncFolder(0);
        const QString disk = folder + QStringLiteral(".disk");
        QVERIFY(QDir().rename(folder, disk));
        QVERIFY(QDir().mkdir(folder));
        bed.save(0, QStringLiteral("iki"));
        for (int pass = 0; pass < 2; ++pass) {
            const SyncOutcome unmounted = bed.pass(0);
            QVERIFY(unmounted.folderMissing);
            QCOMPARE(unmounted.sent, 0);
            QCOMPARE(filesIn(folder), 0);
        }
        QVERIFY(SyncTelling().after(bed.pass(0), folder)->contains(QStringLiteral("bulunamadı")));
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().rename(disk, folder));
        const SyncOutcome mounted = bed.pass(0);
        QVERIFY(!mounted.folderMissing);
        QVERIFY(!mounted.tookNewId);
        QCOMPARE(mounted.sent, 1);

        // The same diary moves to another folder, new and empty: it is another place, and the diary writes there.
        const QString moved = folder + QStringLiteral(".yeni");
        QVERIFY(QDir().mkdir(moved));
        const std::atomic<bool> stop{false};
        bed.save(0, QStringLiteral("üç"));
        const SyncOutcome elsewhere = SyncPass({bed.diaryPath(0),
                                                moved,
                                                "başka yer",
                                                QStringLiteral("Bilgisayar 0"),
                                                bed.key(),
                                                QDateTime::currentDateTimeUtc(),
                                                {}},
                                               stop)
                                          .run();
        QVERIFY(!elsewhere.folderMissing);
        QVERIFY(elsewhere.tookNewId);
        QCOMPARE(elsewhere.sent, 3); // everything it holds, as the folder has none of it

        // A diary that never synced chooses an empty folder.
        SyncTestBed fresh(2);
        fresh.save(0, QStringLiteral("ilk"));
        QVERIFY(QDir(fresh.syncFolder(0)).isEmpty());
        const SyncOutcome first = fresh.pass(0);
        QVERIFY(!first.folderMissing);
        QCOMPARE(first.sent, 1);
        QCOMPARE(fresh.pass(1).received, 1);
    }

    // Diary A synced through a folder: an entry of its own, one of another computer, one it deleted since, a
    // personal word and its name. Then it passes at another place. Pointed at another folder, it publishes there
    // everything it holds; the same folder under another path, or a copy on another machine, publishes nothing
    // again. Either way a computer that passes only on that folder, and a copy of A made before the deletion, end
    // with A's entries, each once, its word and its name.
    void aDiaryAtAnotherPlace_leavesEverythingItHoldsInItsFolder_data() {
        QTest::addColumn<PlaceChange>("change");
        QTest::addColumn<qint64>("republished");
        QTest::newRow("another folder") << PlaceChange::AnotherFolder << qint64(2);
        QTest::newRow("another folder, the last one kept by an older version")
            << PlaceChange::AnotherFolderNotKept << qint64(2);
        QTest::newRow("the folder moved") << PlaceChange::FolderMoved << qint64(0);
        QTest::newRow("a copy on another machine") << PlaceChange::AnotherMachine << qint64(0);
    }
    void aDiaryAtAnotherPlace_leavesEverythingItHoldsInItsFolder() {
        QFETCH(PlaceChange, change);
        QFETCH(qint64, republished);
        SyncTestBed bed(3);
        constexpr int kA = 0;
        constexpr int kOther = 1;
        constexpr int kJoiner = 2;
        bed.database(kA).writeSealedPersonalWords(
            Vault::Kodla(*bed.key(), QStringLiteral("Zırtapoz"), kPersonalWordsPlace));
        bed.save(kA, QStringLiteral("A'nın"));
        bed.save(kA, QStringLiteral("silinecek"));
        bed.save(kOther, QStringLiteral("ötekinin"));
        for (const int index : {kA, kOther, kA})
            bed.pass(index);
        const int stale = bed.addCopyOf(kA);
        QVERIFY(bed.remove(kA, QStringLiteral("silinecek")));
        bed.pass(kA);
        const QStringList expected = bed.entries(kA);
        QCOMPARE(expected.size(), 2);

        const QString first = bed.syncFolder(kA);
        QString folder = first;
        switch (change) {
        case PlaceChange::AnotherFolderNotKept:
            SqliteStatement(SqliteConnection(bed.diaryPath(kA)), "UPDATE ESITLEME SET KLASOR = NULL").run();
            [[fallthrough]];
        case PlaceChange::AnotherFolder:
            folder = first + QStringLiteral(".yeni");
            QVERIFY(QDir().mkdir(folder));
            break;
        case PlaceChange::FolderMoved:
            folder = first + QStringLiteral(".taşındı");
            QVERIFY(QDir().rename(first, folder));
            break;
        case PlaceChange::AnotherMachine:
            break;
        }
        const SyncOutcome moved = passIn(bed, kA, folder, bed.place(kA) + folder.toUtf8() + "+", bed.key());
        QVERIFY(moved.tookNewId);
        QCOMPARE(moved.sent, republished);

        for (int round = 0; round < 3; ++round)
            for (const int index : {kA, stale, kJoiner}) {
                const QByteArray place = index == kA ? bed.place(kA) + folder.toUtf8() + "+" : bed.place(index);
                const SyncOutcome outcome = passIn(bed, index, folder, place, bed.key());
                QVERIFY(outcome.setAside.isEmpty());
                if (index == kA)
                    QVERIFY(!outcome.tookNewId && outcome.sent == 0);
            }
        for (const int index : {kA, stale, kJoiner})
            QCOMPARE(bed.entries(index), expected);
        QCOMPARE(Vault::coz(*bed.key(), *bed.database(kJoiner).sealedPersonalWords(), kPersonalWordsPlace),
                 QStringLiteral("Zırtapoz"));
        const SqliteConnection joiner(bed.diaryPath(kJoiner), SqliteConnection::Mode::ReadOnly);
        const std::vector<SyncPeer> peers = SyncLedger::peers(joiner, *bed.key());
        QVERIFY(std::any_of(peers.begin(), peers.end(),
                            [](const SyncPeer& peer) { return peer.name == QStringLiteral("Bilgisayar 0"); }));
    }

    // Diary B took in diary A's export, then joins A's folder: each of A's entries is there once, on both
    // computers, and its tags are counted once.
    void exportImportThenJoin_keepsOneOfEachEntry() {
        SyncTestBed a(1);
        a.save(0, QStringLiteral("#yaz birinci gün"));
        a.save(0, QStringLiteral("#yaz ikinci gün"), QStringLiteral("08.05.2006"));
        a.save(0, QStringLiteral("aynı yazı"), QStringLiteral("09.05.2006"));
        a.save(0, QStringLiteral("aynı yazı"), QStringLiteral("09.05.2006"));
        a.pass(0);
        const QString exported = QDir::cleanPath(a.syncFolder(0) + QStringLiteral("/../disa.txt"));
        QVERIFY(DiaryExport::run(a.database(0), *a.key(), {ExportRequest::Kind::Text, exported, {}, {}}));

        SyncTestBed b(1, true, QStringLiteral("başka"));
        b.save(0, QStringLiteral("#yaz bu bilgisayarın"), QStringLiteral("10.05.2006"));
        const ImportedEntries imported = DiaryImport::read(exported, QDateTime::currentDateTime());
        QCOMPARE(b.database(0).addEntries(*b.key(), imported.entries())->added, 4);
        QCOMPARE(b.entries(0).size(), 5);

        const std::optional<SyncFolderDiary> found = SyncJoin::otherDiaryIn(a.syncFolder(0), b.diaryPath(0), *b.key());
        QVERIFY(found);
        const DiaryKeyPtr joined = SyncJoin::join(*found, b.diaryPath(0), *b.key(), QStringLiteral("parola"), "yer");
        QVERIFY(joined);
        const std::atomic<bool> stop{false};
        const SyncOutcome outcome = SyncPass({b.diaryPath(0),
                                              a.syncFolder(0),
                                              "yer",
                                              QStringLiteral("öteki"),
                                              joined,
                                              QDateTime::currentDateTimeUtc(),
                                              {}},
                                             stop)
                                        .run();
        QCOMPARE(outcome.received, 0);
        QCOMPARE(outcome.sent, 1);
        QCOMPARE(a.pass(0).received, 1);
        QCOMPARE(a.entries(0).size(), 5);
        QCOMPARE(SyncTestBed::entriesOf(b.diaryPath(0), *joined), a.entries(0));
        QCOMPARE(tagCount(a, 0, a.key(), DiaryTags().keyOf(u"yaz")), 3);
        QCOMPARE(tagCount(b, 0, joined, DiaryTags().keyOf(u"yaz")), 3);
    }
};

QTEST_GUILESS_MAIN(SyncPassInputsTest)
#include "tst_SyncPassInputs.moc"

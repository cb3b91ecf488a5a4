// SPDX-License-Identifier: GPL-3.0-or-later
// Edits through the sync folder: they travel as records naming the versions they replace, every installation shows
// the same current version and keeps the others in the history, an edit waits for an entry not arrived yet, and a
// deletion wins over an edit without losing the words typed.
#include "EntryHistory.h"
#include "SqliteConnection.h"
#include "SyncEdits.h"
#include "SyncFolderChecks.h"
#include "SyncFolderFiles.h"
#include "SyncJoin.h"
#include "SyncLedger.h"
#include "SyncRecordForm.h"
#include "SyncState.h"
#include "SyncTestBed.h"

#include <QDir>
#include <QtTest>

namespace {
// The entries a SyncTestBed saves are expected back with this date and time in front; the record
// tests below also use the pair as a well-formed date and time.
const QString kDate = QStringLiteral("07.05.2006");
const QString kTime = QStringLiteral("14:05:09");

// An entry as bed.entries() lists it: shown("ortak") is "07.05.2006 14:05:09 ortak". With an empty
// text only the 20 characters of the prefix remain, which the fork test uses to cut it off.
QString shown(const QString& text) {
    return kDate + QLatin1Char(' ') + kTime + QLatin1Char(' ') + text;
}

// Opens the sealed texts with the key of installation `index` until one equals `text`, and gives 0
// when none does. Tests know entries by their words only, so the number is looked up again in each
// diary.
qint64 numberOf(const SyncTestBed& bed, int index, const QString& text) {
    qint64 found = 0;
    bed.database(index).walkEntriesOldestFirst([&](const Entry& entry) {
        if (Vault::coz(*bed.keyOf(index), entry.sealedText, entry.place()) == text)
            found = entry.number;
        // True only while nothing has matched.
        return found == 0;
    });
    return found;
}

// Changes the diary of `index` alone; the folder learns of it at that installation's next pass.
// The entry keeps its date and time, so expected lines still begin with the prefix of shown(). A
// `from` that is not found fails before the history is touched.
void edit(const SyncTestBed& bed, int index, const QString& from, const QString& to) {
    const qint64 number = numberOf(bed, index, from);
    QVERIFY2(number != 0, qPrintable(from));
    EntryHistory(bed.diaryPath(index)).edit(*bed.keyOf(index), number, {}, {}, to, QStringLiteral("test"));
}

// The texts in the history of the entry showing `text`, each with a star when it is marked concurrent, sorted.
QStringList historyOf(const SyncTestBed& bed, int index, const QString& text) {
    QStringList texts;
    for (const EntryVersion& version :
         EntryHistory(bed.diaryPath(index)).versions(*bed.keyOf(index), numberOf(bed, index, text)))
        texts << version.text + (version.concurrent ? QStringLiteral("*") : QString());
    // Sorting makes the comparison independent of the order versions() gives, so expected lists
    // have to be written sorted: "ikinciden*" before "ortak".
    texts.sort();
    return texts;
}

// The state is dereferenced unchecked, so the diary must already have one: callers here run a pass
// for that installation first.
QByteArray installationOf(const SyncTestBed& bed, int index) {
    const SqliteConnection connection(bed.diaryPath(index));
    return SyncStateTable::load(connection)->installation;
}

// Every record of the files of `installation` (every installation when empty) in the folder of `index`.
std::vector<SyncRecord> recordsIn(const SyncTestBed& bed, int index) {
    const QByteArray keyId = Vault::keyId(*bed.key());
    // Answers for the bed's shared key only; an id of another key gets null.
    const SyncFormat::KeyLookup keys = [&](const QByteArray& id) { return id == keyId ? bed.key().get() : nullptr; };
    std::vector<SyncRecord> records;
    const QString folder = bed.syncFolder(index);
    for (const QByteArray& installation : SyncFolderFiles::installations(folder))
        for (const SyncFileName& file :
             SyncFolderFiles::list(SyncFolderFiles::installationFolder(folder, installation)).files) {
            // The identity handed to the reader comes from the walk through the folder, that is,
            // the installation's folder and the listed sequence and revision, and not from the
            // head inside the file.
            SyncFormat::ReadFile read = SyncFormat::read(*SyncFolderFiles::read(file.path),
                                                         {keyId, installation, file.sequence, file.revision}, keys);
            for (SyncRecord& record : read.records)
                records.push_back(std::move(record));
        }
    return records;
}

// Carries the files of installation `from` into the folder of installation `to`, as a sync tool does.
void carry(const SyncTestBed& bed, int from, int to) {
    // Needed in beds whose installations do not share a folder: a pass sees another's files only
    // once they are carried here, which lets a test choose the order of arrival.
    const QByteArray installation = installationOf(bed, from);
    const QString source = SyncFolderFiles::installationFolder(bed.syncFolder(from), installation);
    const QString target = SyncFolderFiles::installationFolder(bed.syncFolder(to), installation);
    QDir().mkpath(target);
    for (const QString& name : QDir(source).entryList(QDir::Files)) {
        // QFile::copy does not overwrite, so an earlier copy has to go first. When there is none,
        // remove just returns false, which is ignored.
        QFile::remove(QDir(target).filePath(name));
        QVERIFY(QFile::copy(QDir(source).filePath(name), QDir(target).filePath(name)));
    }
}

// Passes run in index order, so in a shared folder one round is not enough: installation 0 has
// already passed when 1 publishes, and takes up 1's records only in the second round.
void passAll(SyncTestBed& bed, int rounds = 2) {
    for (int round = 0; round < rounds; ++round)
        for (int index = 0; index < bed.count(); ++index)
            bed.pass(index);
}
} // namespace

// The tests compare what a pass reports (edited, forked, received, keptAsNew) with what the
// diaries then show, as either could be right without the other. A slot ending in _data supplies
// the rows for the slot of the same name.
class tst_SyncEdits final : public QObject {
    Q_OBJECT

private slots:
    void editTravels_asRecordOfTheFirstVersion_andReadAgainChangesNothing() {
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("ilk hâli"));
        passAll(bed);
        edit(bed, 0, QStringLiteral("ilk hâli"), QStringLiteral("düzeltilmiş hâli"));
        bed.pass(0);
        const SyncOutcome received = bed.pass(1);
        QCOMPARE(received.edited, 1);
        QCOMPARE(bed.entries(1), QStringList{shown(QStringLiteral("düzeltilmiş hâli"))});
        QCOMPARE(historyOf(bed, 1, QStringLiteral("düzeltilmiş hâli")), QStringList{QStringLiteral("ilk hâli")});

        std::vector<SyncRecord> edits;
        // The folder also holds the record that added the entry, so only the edits are picked out.
        for (SyncRecord& record : recordsIn(bed, 0))
            if (record.type == SyncRecord::Type::EntryEdited)
                edits.push_back(std::move(record));
        QCOMPARE(edits.size(), std::size_t(1));
        // The text as first saved goes by the fixed id firstVersion(), so the first edit names
        // that id as replaced and counts 1.
        QCOMPARE(edits.front().replaces, SyncEdits::firstVersion());
        QCOMPARE(edits.front().counter, quint64(1));
        QCOMPARE(edits.front().writer, installationOf(bed, 0));

        // The same record applied again, as a copy of its file under another name would bring it.
        const SqliteConnection connection(bed.diaryPath(1));
        // This apply runs outside a pass, so the test brings its own transaction and commits it
        // before looking at the diary again.
        SqliteTransaction transaction(connection);
        SyncLedger::apply(connection, *bed.key(), edits, installationOf(bed, 0), false);
        transaction.commit();
        QCOMPARE(bed.entries(1), QStringList{shown(QStringLiteral("düzeltilmiş hâli"))});
        QCOMPARE(historyOf(bed, 1, QStringLiteral("düzeltilmiş hâli")), QStringList{QStringLiteral("ilk hâli")});
    }

    void editsMadeApart_showTheSameVersionEverywhere_andKeepTheOtherAsConcurrent() {
        SyncTestBed bed(3);
        bed.save(0, QStringLiteral("ortak"));
        passAll(bed);
        edit(bed, 0, QStringLiteral("ortak"), QStringLiteral("birinciden"));
        edit(bed, 1, QStringLiteral("ortak"), QStringLiteral("ikinciden"));
        // Installation 0 publishes before it has seen the other edit, and 1 had made its own
        // before this pass, so both edits replace "ortak" and neither replaces the other.
        bed.pass(0);
        bed.pass(1);
        const SyncOutcome both = bed.pass(2);
        // Installation 2 edited nothing and meets both edits in one pass: that is one fork for the
        // entry, not one for each edit. The pass checked further down reports 0, as a known fork
        // is not counted again.
        QCOMPARE(both.forked, 1);
        passAll(bed);
        // Which edit wins is left open: whatever installation 2 shows is the measure, and the
        // others must show the same.
        const QStringList current = bed.entries(2);
        QCOMPARE(current.size(), 1);
        for (int index = 0; index < bed.count(); ++index)
            QCOMPARE(bed.entries(index), current);
        const QString winner = current.front().mid(shown(QString()).size());
        const QString loser =
            winner == QStringLiteral("birinciden") ? QStringLiteral("ikinciden") : QStringLiteral("birinciden");
        QVERIFY(winner == QStringLiteral("birinciden") || winner == QStringLiteral("ikinciden"));
        // Only the losing edit carries the star. "ortak" was replaced by both edits, so it is an
        // ordinary older version.
        QCOMPARE(historyOf(bed, 2, winner), (QStringList{loser + u'*', QStringLiteral("ortak")}));
        QCOMPARE(bed.pass(2).forked, 0);

        // An edit made after seeing both ends the fork: it stands after either head.
        edit(bed, 2, winner, QStringLiteral("birleşik"));
        passAll(bed);
        for (int index = 0; index < bed.count(); ++index) {
            QCOMPARE(bed.entries(index), QStringList{shown(QStringLiteral("birleşik"))});
            // "ortak", "birinciden" and "ikinciden"; the current "birleşik" is not part of its own
            // history.
            QCOMPARE(historyOf(bed, index, QStringLiteral("birleşik")).size(), 3);
        }
    }

    void editOfAnEntryNotArrivedYet_waitsForIt_andEndsAsInOrder() {
        // With false the installations do not see each other's files, so installation 0 can be
        // given the edit from 1 before the entry from 2.
        SyncTestBed bed(3, false);
        bed.save(2, QStringLiteral("üçüncüde yazıldı"));
        bed.pass(2);
        carry(bed, 2, 1);
        bed.pass(1);
        edit(bed, 1, QStringLiteral("üçüncüde yazıldı"), QStringLiteral("ikincide düzeltildi"));
        bed.pass(1);
        carry(bed, 1, 0);
        // The edit is here but its entry is not: nothing is shown and nothing is counted as
        // edited.
        const SyncOutcome early = bed.pass(0);
        QCOMPARE(early.edited, 0);
        QCOMPARE(bed.entries(0), QStringList());
        carry(bed, 2, 0);
        // Only the file of installation 2 is new, yet one edit is counted: the one brought by the
        // earlier carry takes effect now that its entry is there.
        const SyncOutcome late = bed.pass(0);
        QCOMPARE(late.edited, 1);
        QCOMPARE(bed.entries(0), bed.entries(1));
        QCOMPARE(bed.entries(0), QStringList{shown(QStringLiteral("ikincide düzeltildi"))});
        QCOMPARE(historyOf(bed, 0, QStringLiteral("ikincide düzeltildi")),
                 QStringList{QStringLiteral("üçüncüde yazıldı")});
    }

    void editRacingDeletion_deletionWins_wordsStayOnceAsNewEntry_data() {
        QTest::addColumn<int>("editorPassesFirst");
        QTest::addColumn<bool>("deleterSawEdit");
        QTest::newRow("deletion published first") << 0 << false;
        QTest::newRow("edit published, not seen") << 1 << false;
        // There is no row for an edit seen but not published, since the deleter can see only what
        // the editor's pass has put into the folder.
        QTest::newRow("deleted after seeing the edit") << 1 << true;
    }

    void editRacingDeletion_deletionWins_wordsStayOnceAsNewEntry() {
        QFETCH(int, editorPassesFirst);
        QFETCH(bool, deleterSawEdit);
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("silinecek"));
        passAll(bed);
        // Taken while the entry still exists, because the check for leftover text needs its id
        // after the deletion.
        const QByteArray entryId = [&] {
            for (const SyncRecord& record : recordsIn(bed, 0))
                if (record.type == SyncRecord::Type::EntryAdded)
                    return record.id;
            return QByteArray();
        }();
        edit(bed, 0, QStringLiteral("silinecek"), QStringLiteral("düzeltilen sözler"));
        if (editorPassesFirst)
            bed.pass(0);
        if (deleterSawEdit)
            bed.pass(1);
        // The entry is found by the words this diary shows, which are the edited ones only if
        // installation 1 passed after the edit was published.
        QVERIFY(bed.remove(1, deleterSawEdit ? QStringLiteral("düzeltilen sözler") : QStringLiteral("silinecek")));
        bed.pass(1);
        // Here the editor meets the deletion. If the deleter had not seen the edit, its words are
        // kept as one new entry; if it had, the deletion covers them too and nothing is kept.
        const SyncOutcome editor = bed.pass(0);
        QCOMPARE(editor.keptAsNew.size(), deleterSawEdit ? 0 : 1);
        passAll(bed);
        const QStringList expected =
            deleterSawEdit ? QStringList() : QStringList{shown(QStringLiteral("düzeltilen sözler"))};
        for (int index = 0; index < bed.count(); ++index)
            QCOMPARE(bed.entries(index), expected);
        // The rescued words stand under an id of their own, so any record still bearing the old id
        // must be without text.
        for (const SyncRecord& record : recordsIn(bed, 0))
            QVERIFY2(record.id != entryId || record.text.isEmpty(), "a deleted entry's text is left in the folder");
        QCOMPARE(SyncFolderChecks::deletedTextLeft(bed.syncFolder(0), Vault::keyId(*bed.key()),
                                                   [&](const QByteArray&) { return bed.key().get(); },
                                                   {QStringLiteral("silinecek")}),
                 QString());
    }

    // A diary that joins the folder holds an entry as the folder's diary shows it now, after an edit: it is that
    // entry, not a second one.
    void join_takesAnEntryEqualToTheCurrentVersionForThatEntry() {
        SyncTestBed folderDiary(1);
        folderDiary.save(0, QStringLiteral("ilk hâli"));
        folderDiary.pass(0);
        edit(folderDiary, 0, QStringLiteral("ilk hâli"), QStringLiteral("düzeltilmiş hâli"));
        folderDiary.pass(0);
        SyncTestBed other(1, true, QStringLiteral("başka"));
        // Same date, time and words as the edited version in the folder, but saved as an entry of
        // its own in a diary with another key.
        other.save(0, QStringLiteral("düzeltilmiş hâli"));
        const QString folder = folderDiary.syncFolder(0);
        const std::optional<SyncFolderDiary> found = SyncJoin::otherDiaryIn(folder, other.diaryPath(0), *other.key());
        QVERIFY(found);
        const DiaryKeyPtr joined =
            SyncJoin::join(*found, other.diaryPath(0), *other.key(), QStringLiteral("parola"), "yer");
        QVERIFY(joined);
        // The diary is under the folder's key from here on, so the bed must stop using its old
        // one.
        other.setKey(0, joined);
        const std::atomic<bool> stop{false};
        // Built by hand because the pass has to work in the folder of the other bed, not in this
        // bed's own.
        SyncPass(
            {other.diaryPath(0), folder, "yer", QStringLiteral("öteki"), joined, QDateTime::currentDateTimeUtc(), {}},
            stop)
            .run();
        QCOMPARE(other.entries(0), QStringList{shown(QStringLiteral("düzeltilmiş hâli"))});
        // The joined diary brought no second entry into the folder, so there is nothing for the
        // first one to receive.
        QCOMPARE(folderDiary.pass(0).received, 0);
        QCOMPARE(folderDiary.entries(0), other.entries(0));
    }

    void editRecord_readsBackWhole_andOneNoDiaryCanTakeIsRefused_data() {
        QTest::addColumn<int>("fault");
        // The numbers are the case labels of the switch in the test; 0 matches none and leaves the
        // record whole.
        QTest::newRow("whole") << 0;
        QTest::newRow("counter of a first version") << 1;
        QTest::newRow("replaces nothing") << 2;
        QTest::newRow("replaces part of an id") << 3;
        QTest::newRow("replaces itself") << 4;
        QTest::newRow("version of a first one") << 5;
        QTest::newRow("date of another shape") << 6;
    }

    void editRecord_readsBackWhole_andOneNoDiaryCanTakeIsRefused() {
        QFETCH(int, fault);
        SyncRecord record(SyncRecord::Type::EntryEdited, SyncFormat::randomId(), kDate, kTime, "yeni hâli 🌧");
        record.version = SyncFormat::randomId();
        record.writer = SyncFormat::randomId();
        record.counter = 3;
        // The replaced ids stand one after another without a separator, so the length must be a
        // multiple of one id: with ids of n bytes this is 2n, and the chop(1) below leaves 2n - 1.
        record.replaces = SyncFormat::randomId() + SyncEdits::firstVersion();
        switch (fault) {
        case 1:
            // The first edit of an entry already counts 1, so 0 is left to the version first
            // saved.
            record.counter = 0;
            break;
        case 2:
            record.replaces.clear();
            break;
        case 3:
            record.replaces.chop(1);
            break;
        case 4:
            record.replaces += record.version;
            break;
        case 5:
            record.version = SyncEdits::firstVersion();
            break;
        case 6:
            record.date = QStringLiteral("7.5.2006");
            break;
        }
        SyncBytesWriter out;
        SyncRecordForm::append(out, record);
        // The bound is checked for the faulty records too, as append writes them all; refusing is
        // left to read.
        QVERIFY(out.bytes.size() <= SyncRecordForm::mostBytes(record));
        SyncBytesReader in(out.bytes);
        const std::optional<SyncRecord> read = SyncRecordForm::read(in);
        QCOMPARE(read.has_value(), fault == 0);
        if (!read)
            return;
        // Reading must use up exactly the bytes append wrote, or whatever follows a record would
        // be read from the wrong place.
        QVERIFY(in.atEnd());
        QCOMPARE(read->id, record.id);
        QCOMPARE(read->version, record.version);
        QCOMPARE(read->writer, record.writer);
        QCOMPARE(read->counter, record.counter);
        QCOMPARE(read->replaces, record.replaces);
        QCOMPARE(read->date, record.date);
        QCOMPARE(read->time, record.time);
        QCOMPARE(read->text, record.text);
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_SyncEdits)
#include "tst_SyncEdits.moc"

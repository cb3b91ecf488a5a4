// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave during a sync pass keeps the diary's invariants, and from it the next passes of
// this installation and of the other one end, without anybody's help, with the same entries on both: every entry
// saved anywhere unless its deletion was made, the deleted one nowhere, no text, date or time readable in the sync
// folder and no file there that no pass can read. The passes are a merge of another installation's entries and
// deletion, and a diary's first publish; a pass that renames its sync files before they reach the disk is caught.
// A recovery key made on the other installation arrives with its entries and ends opening the diary key of both.
#include "CrashExplorer.h"
#include "CrashScenario.h"
#include "CrashStore.h"
#include "CrashSync.h"
#include "DiaryRecovery.h"
#include "Failure.h"
#include "FileOpLog.h"
#include "ProgramFolder.h"
#include "SyncFolderChecks.h"
#include "SyncTestBed.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <stdexcept>

namespace {
const QString kPassword = QStringLiteral("Gizli şifre 2006");

struct Written {
    QString date;
    QString time;
    QString text;

    QString shown() const { return date + QLatin1Char(' ') + time + QLatin1Char(' ') + text; }
    bool operator==(const Written&) const = default;
};

QString longTurkishText() {
    QString text;
    for (int line = 0; line < 90; ++line)
        text +=
            QStringLiteral("%1. satır: Öteki bilgisayarda yazdım; ığdır, şişli, çağlayan, güneş, ÿ 🙂\n")
                .arg(line);
    return text;
}

// What the recorded installation wrote, and what the other one did.
const Written kHereFirst{QStringLiteral("01.03.2006"), QStringLiteral("07:10:11"),
                         QStringLiteral("İlk yazı: kar yağdı")};
const Written kHereLong{QStringLiteral("02.03.2006"), QStringLiteral("08:20:22"), CrashScenario::savedTexts().last()};
const Written kHereDeletedElsewhere{QStringLiteral("03.03.2006"), QStringLiteral("09:30:33"),
                                    QStringLiteral("Silinecek sır: kimse okumasın")};
const Written kHereThird{QStringLiteral("04.03.2006"), QStringLiteral("10:40:44"), QStringLiteral("üçüncü yazı")};
const Written kHereUnpublished{QStringLiteral("05.03.2006"), QStringLiteral("11:50:55"),
                               QStringLiteral("Henüz yayımlanmamış dördüncü")};
const Written kElsewhereLong{QStringLiteral("06.04.2007"), QStringLiteral("12:01:02"), longTurkishText()};
const Written kElsewhereShort{QStringLiteral("07.04.2007"), QStringLiteral("13:03:04"),
                              QStringLiteral("Öteki bilgisayardan kısa not")};
const Written kElsewhereLast{QStringLiteral("08.04.2007"), QStringLiteral("14:05:06"),
                             QStringLiteral("Çarşamba: İstanbul'da güneşli")};

// Two installations of one diary: here, a program folder with its sync folder inside it, whose pass is recorded; and
// elsewhere, a copy of the diary made before anything was written, kept outside that folder and syncing through the
// same sync folder.
class TwoInstallations final {
public:
    TwoInstallations() {
        here_.database().addPasswordRecord(CrashStore::passwordRecord(kPassword, *key_));
        QVERIFY(QFile::remove(elsewhere_.databasePath()));
        QVERIFY(QFile::copy(here_.databasePath(), elsewhere_.databasePath()));
        QVERIFY(QDir().mkpath(syncFolder()));
    }

    QString hereFolder() const { return here_.folder(); }
    QString syncFolder() const { return CrashSync::folderIn(here_.folder()); }
    const DiaryKeyPtr& key() const { return key_; }
    QString keyHex() const {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key_->data()), DiaryKey::kSize).toHex());
    }
    QByteArray elsewhereBytes() const { return elsewhere_.fileBytes(); }

    void saveHere(const Written& entry) const { save(here_, entry); }
    void saveElsewhere(const Written& entry) const { save(elsewhere_, entry); }
    RecoverySecret makeRecoveryKeyElsewhere() const { return DiaryRecovery(elsewhere_.databasePath()).makeKey(*key_); }
    void deleteElsewhere(const Written& entry) const {
        qint64 number = 0;
        elsewhere_.database().walkEntriesOldestFirst([&](const Entry& found) {
            if (CrashStore::openEntry(*key_, found) == entry.text)
                number = found.number;
            return number == 0;
        });
        QVERIFY(number != 0);
        elsewhere_.database().deleteEntry(number);
    }

    SyncOutcome passHere() const {
        return CrashSync::pass(here_.databasePath(), syncFolder(), CrashSync::kHere, CrashSync::kHereName, key_);
    }
    SyncOutcome passElsewhere() const {
        return CrashSync::pass(elsewhere_.databasePath(), syncFolder(), CrashSync::kElsewhere,
                               CrashSync::kElsewhereName, key_);
    }

private:
    void save(const TestDiary& diary, const Written& entry) const {
        CrashStore::saveEntry(diary.database(), *key_, entry.date, entry.time, entry.text);
    }

    DiaryKeyPtr key_ = DiaryKey::random();
    TestDiary here_;
    TestDiary elsewhere_;
};

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

QStringList difference(const QStringList& a, const QStringList& b) {
    QStringList only;
    for (const QString& item : a)
        if (!b.contains(item))
            only << item.left(40);
    return only;
}

// What the two installations must hold once their passes settle after any crash state.
struct Settled {
    QStringList entries;    // as shown, sorted
    QSet<QString> deleted;  // texts
    QStringList plainTexts; // every text, date and time ever written, none of which the folder may show
    // Checks the two diaries, here and elsewhere, also have to pass; it fails by throwing, as fail does.
    std::function<void(const QString&, const QString&)> alsoRequire;
};

Settled settledWith(const QList<Written>& kept, const QList<Written>& deleted) {
    Settled settled;
    for (const Written& entry : kept + deleted) {
        settled.plainTexts << entry.text << entry.text.left(16) << entry.date << entry.time;
        if (deleted.contains(entry))
            settled.deleted << entry.text;
        else
            settled.entries << entry.shown();
    }
    settled.entries.sort();
    return settled;
}

bool quiet(const SyncOutcome& outcome) {
    return outcome.sent == 0 && outcome.received == 0 && outcome.deleted == 0 && !outcome.tookNewId;
}

// From a crash state laid out in a program folder: the other installation's diary as it was is put back beside it,
// the two pass in turn until one pass writes and learns nothing, and then both and the sync folder are checked.
// Such a pass has seen everything in the folder, and so had the other's pass before it, as nothing came since.
class SettlesAfterCrash final {
public:
    // Enough for any state: the first pass finishes the crashed one, the next carries it across, the next carries
    // back what that brought, and the one after writes nothing.
    static constexpr int kPasses = 8;

    SettlesAfterCrash(const TwoInstallations& installations, Settled settled)
        : key_(installations.key())
        , elsewhereBytes_(installations.elsewhereBytes())
        , settled_(std::move(settled)) {}

    void operator()(const QString& folder) const {
        const QString sync = CrashSync::folderIn(folder);
        const QString diaries[] = {ProgramFolder(folder).diaryFile(), layElsewhere()};
        SyncOutcome last[2];
        bool newId = false;
        auto files = FolderState::readFrom(sync).files();
        for (int pass = 0;; ++pass) {
            if (pass == kPasses)
                fail(QStringLiteral("the passes still write after %1 of them").arg(kPasses));
            const int side = pass % 2;
            last[side] = CrashSync::pass(diaries[side], sync, side ? CrashSync::kElsewhere : CrashSync::kHere,
                                         side ? CrashSync::kElsewhereName : CrashSync::kHereName, key_);
            newId = newId || last[side].tookNewId;
            auto after = FolderState::readFrom(sync).files();
            if (pass > 0 && quiet(last[side]) && after == files)
                break;
            files = std::move(after);
        }
        // A new id would mean that what this installation had published was lost, to be published again in full.
        if (newId)
            fail(QStringLiteral("an installation took a new id: its published files were lost"));
        if (const QStringList aside = last[0].setAside + last[1].setAside; !aside.isEmpty())
            fail(QStringLiteral("files set aside once the passes settle: %1").arg(aside.join(QLatin1Char(' '))));
        requireEntries(QStringLiteral("here"), SyncTestBed::entriesOf(diaries[0], *key_));
        requireEntries(QStringLiteral("elsewhere"), SyncTestBed::entriesOf(diaries[1], *key_));
        if (settled_.alsoRequire)
            settled_.alsoRequire(diaries[0], diaries[1]);
        requireFolderClean(sync);
    }

private:
    QString layElsewhere() const {
        const QString path = QDir(elsewhereFolder_.path()).filePath(ProgramFolder::kDiaryFileName);
        QFile::remove(path + QStringLiteral("-journal"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(elsewhereBytes_) != elsewhereBytes_.size())
            fail(QStringLiteral("cannot lay the other installation's diary out"));
        return path;
    }

    void requireEntries(const QString& which, const QStringList& shown) const {
        if (shown != settled_.entries)
            fail(QStringLiteral("%1 ends with %2 entries, %3 expected; missing: %4; extra: %5")
                     .arg(which)
                     .arg(shown.size())
                     .arg(settled_.entries.size())
                     .arg(difference(settled_.entries, shown).join(QStringLiteral(" | ")),
                          difference(shown, settled_.entries).join(QStringLiteral(" | "))));
    }

    void requireFolderClean(const QString& sync) const {
        const QByteArray diary = Vault::keyId(*key_);
        const SyncFormat::KeyLookup keys = [this](const QByteArray&) { return key_.get(); };
        if (const QStringList unreadable = SyncFolderChecks::unreadableFiles(sync, diary, keys); !unreadable.isEmpty())
            fail(QStringLiteral("files no pass can read: %1").arg(unreadable.join(QLatin1Char(' '))));
        if (const QString text = SyncFolderChecks::readableText(sync, settled_.plainTexts); !text.isEmpty())
            fail(QStringLiteral("the sync folder shows \"%1\"").arg(text.left(40)));
        if (const QString left = SyncFolderChecks::deletedTextLeft(sync, diary, keys, settled_.deleted);
            !left.isEmpty())
            fail(QStringLiteral("the sync folder still carries a deleted entry: %1").arg(left));
    }

    DiaryKeyPtr key_;
    QByteArray elsewhereBytes_;
    Settled settled_;
    QTemporaryDir elsewhereFolder_;
};

// The recorded pass of `installations`, each crash state of which must settle as `settled` says.
CrashRun syncRun(const TwoInstallations& installations, const Settled& settled) {
    const auto followUp = std::make_shared<SettlesAfterCrash>(installations, settled);
    CrashRun run{QStringLiteral("sync"), {installations.keyHex()}};
    run.followUp = [followUp](const QString& folder) { (*followUp)(folder); };
    return run;
}

CrashReport explored(const TwoInstallations& installations, const CrashRun& run, const QString& name) {
    CrashReport report = CrashExplorer({kPassword}).explore(installations.hereFolder(), run);
    qInfo("%s", qPrintable(report.summary(name)));
    if (!report.violations.isEmpty())
        qInfo("first broken state: %s", qPrintable(report.violations.first()));
    return report;
}

QString firstOf(const QStringList& violations) {
    return violations.mid(0, 3).join(QStringLiteral("\n"));
}

QStringList shownOf(const std::map<qint64, EntryText>& entries) {
    QStringList shown;
    for (const auto& [number, entry] : entries)
        shown << Written{entry.date, entry.time, entry.text}.shown();
    shown.sort();
    return shown;
}
// Here, sync on and its entries published, finds the other installation's files: three new entries and the
// deletion of one of its own; it has saved one more entry since its last pass. Returns what both must end with.
Settled layMerge(const TwoInstallations& installations) {
    for (const Written& entry : {kHereFirst, kHereDeletedElsewhere, kHereThird})
        installations.saveHere(entry);
    installations.passHere();
    installations.passElsewhere();
    for (const Written& entry : {kElsewhereLong, kElsewhereShort, kElsewhereLast})
        installations.saveElsewhere(entry);
    installations.deleteElsewhere(kHereDeletedElsewhere);
    installations.passElsewhere();
    installations.saveHere(kHereUnpublished);
    return settledWith({kHereFirst, kHereThird, kHereUnpublished, kElsewhereLong, kElsewhereShort, kElsewhereLast},
                       {kHereDeletedElsewhere});
}

// Both diaries' recovery key is the one `secret` is, and it opens the diary key `key` of each.
void requireRecoveryKey(const std::shared_ptr<const RecoverySecret>& secret, const DiaryKey& key,
                        const QStringList& diaries) {
    for (const QString& diary : diaries) {
        try {
            if (Vault::keyId(*DiaryRecovery(diary).openDiaryKey(*secret)) != Vault::keyId(key))
                fail(QStringLiteral("the recovery key opens another key than the diary's"));
        } catch (const Failure& failure) {
            fail(QStringLiteral("the recovery key does not open a diary: %1").arg(failure.description()));
        }
    }
}
} // namespace

class TestSyncCrashStates final : public QObject {
    Q_OBJECT
private slots:
    // The merge's pass applies the other installation's files in one transaction, publishes the entry saved here since,
    // and rewrites its own file without the deleted text.
    void merge_everyCrashStateSettles_withTheDeletedEntryNowhere() {
        const TwoInstallations installations;
        const Settled settled = layMerge(installations);
        const CrashReport report =
            explored(installations, syncRun(installations, settled), QStringLiteral("sync merge"));
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        // A key, a name, entries and a deletion: four files applied in one transaction.
        QCOMPARE(report.marks.count(QStringLiteral("sync file applied")), 1);
        QCOMPARE(report.marks.count(QStringLiteral("sync file rewritten")), 1);
        QCOMPARE(report.marks.last(), QStringLiteral("sync pass done: 1 sent, 3 received, 1 deleted"));
        QCOMPARE(shownOf(report.milestones.back().entries), settled.entries);
    }

    // A diary of a few entries, one of them over several pages, turns sync on: its entries get ids and are
    // published, with its key and its name.
    void firstPublish_everyCrashStateSettles_withEveryEntryOnBoth() {
        const TwoInstallations installations;
        for (const Written& entry : {kHereFirst, kHereLong, kHereThird})
            installations.saveHere(entry);
        const Settled settled = settledWith({kHereFirst, kHereLong, kHereThird}, {});
        const CrashReport report =
            explored(installations, syncRun(installations, settled), QStringLiteral("sync first publish"));
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        // The key, the entries and the name: three files written between the same two commits.
        QCOMPARE(report.marks.count(QStringLiteral("sync file written")), 3);
        QCOMPARE(report.marks.count(QStringLiteral("sync file recorded")), 1);
        QCOMPARE(report.marks.last(), QStringLiteral("sync pass done: 3 sent, 0 received, 0 deleted"));
        QCOMPARE(shownOf(report.milestones.back().entries), settled.entries);
    }

    // The merge's pass takes up the recovery key the other installation made, and publishes it again under its own
    // id: in every crash state that settles, the key opens both diaries.
    void receivedRecoveryKey_everyCrashStateSettles_withTheKeyOpeningBoth() {
        const TwoInstallations installations;
        Settled settled = layMerge(installations);
        const auto secret = std::make_shared<const RecoverySecret>(installations.makeRecoveryKeyElsewhere());
        installations.passElsewhere();
        settled.alsoRequire = [secret, key = installations.key()](const QString& here, const QString& elsewhere) {
            requireRecoveryKey(secret, *key, {here, elsewhere});
        };
        const CrashReport report =
            explored(installations, syncRun(installations, settled), QStringLiteral("sync recovery key"));
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));
        QCOMPARE(report.marks.last(), QStringLiteral("sync pass done: 1 sent, 3 received, 1 deleted"));
    }

    // The checks are known to work: a pass whose sync files are renamed into place before their bytes reach the disk
    // leaves, in some state, a file that no pass can read, which the other installation sets aside for ever.
    void merge_withoutFlushingSyncFiles_isCaught() {
        const TwoInstallations installations;
        CrashRun run = syncRun(installations, layMerge(installations));
        run.skipFileFlushUnder = CrashSync::kFolder + QLatin1Char('/');
        // Every crash point with all its unflushed operations lost and with all kept is enough to show it.
        run.maxStates = 1;
        const CrashReport report =
            explored(installations, run, QStringLiteral("sync merge without flushing its files"));
        const auto unreadable = [](const QString& violation) {
            return violation.contains(QStringLiteral("set aside")) || violation.contains(QStringLiteral("can read"));
        };
        QVERIFY(std::any_of(report.violations.begin(), report.violations.end(), unreadable));
    }
};

QTEST_GUILESS_MAIN(TestSyncCrashStates)
#include "tst_SyncCrashStates.moc"

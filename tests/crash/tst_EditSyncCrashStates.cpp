// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave while a sync pass applies an edit made on another computer: the old version or
// the new one is current and the other is in the history or not there yet, never both lost; and from every state the
// next pass ends with the new version current and the old one in the history once, as if the edit was read once.
#include "CrashExplorer.h"
#include "CrashStore.h"
#include "CrashSync.h"
#include "EntryHistory.h"
#include "ProgramFolder.h"
#include "TestDiary.h"

#include <QDir>
#include <QtTest>
#include <stdexcept>

namespace {
const QString kPassword = QStringLiteral("Gizli şifre 2006");
const QString kDate = QStringLiteral("01.03.2006");
const QString kTime = QStringLiteral("07:10:11");
const QString kOld = QStringLiteral("İlk hâli: kar yağdı");

QString longEdit() {
    QString text;
    for (int line = 0; line < 90; ++line)
        text += QStringLiteral("%1. satır: öteki bilgisayarda düzeltildi; ığdır, şişli, ÿ 🙂\n").arg(line);
    return text;
}

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// The current text of the diary's one entry and the texts in its history, oldest first.
struct Versions {
    QString current;
    QStringList history;
};

Versions versionsIn(const QString& diaryPath, const DiaryKey& key) {
    Versions found;
    qint64 number = 0;
    int entries = 0;
    DiaryDatabase(diaryPath).walkEntriesOldestFirst([&](const Entry& entry) {
        found.current = CrashStore::openEntry(key, entry);
        number = entry.number;
        ++entries;
        return true;
    });
    if (entries != 1)
        fail(QStringLiteral("the diary holds %1 entries, not its one").arg(entries));
    for (const EntryVersion& version : EntryHistory(diaryPath).versions(key, number))
        found.history.prepend(version.damaged ? QStringLiteral("(damaged)") : version.text);
    return found;
}

// Here, a program folder whose sync folder lies inside it, and a copy of its diary elsewhere that syncs through the
// same folder: the entry is written here and published, then edited elsewhere and the edit published.
class EditedElsewhere final {
public:
    EditedElsewhere() {
        here_.database().addPasswordRecord(CrashStore::passwordRecord(kPassword, *key_));
        QVERIFY(QFile::remove(elsewhere_.databasePath()));
        QVERIFY(QFile::copy(here_.databasePath(), elsewhere_.databasePath()));
        QVERIFY(QDir().mkpath(sync()));
        CrashStore::saveEntry(here_.database(), *key_, kDate, kTime, kOld);
        pass(here_);
        pass(elsewhere_);
        EntryHistory(elsewhere_.databasePath()).edit(*key_, 1, {}, {}, longEdit(), CrashSync::kElsewhereName);
        pass(elsewhere_);
    }

    QString hereFolder() const { return here_.folder(); }
    const DiaryKeyPtr& key() const { return key_; }

private:
    QString sync() const { return CrashSync::folderIn(here_.folder()); }
    void pass(const TestDiary& diary) const {
        const bool here = &diary == &here_;
        CrashSync::pass(diary.databasePath(), sync(), here ? CrashSync::kHere : CrashSync::kElsewhere,
                        here ? CrashSync::kHereName : CrashSync::kElsewhereName, key_);
    }

    DiaryKeyPtr key_ = DiaryKey::random();
    TestDiary here_;
    TestDiary elsewhere_;
};

void requireOldOrNew(const Versions& state) {
    const bool oldCurrent = state.current == kOld && state.history.isEmpty();
    const bool newCurrent = state.current == longEdit() && state.history == QStringList{kOld};
    if (!oldCurrent && !newCurrent)
        fail(QStringLiteral("the entry shows \"%1\" with %2 versions in its history")
                 .arg(state.current.left(30))
                 .arg(state.history.size()));
}

CrashRun receivingRun(const DiaryKeyPtr& key) {
    CrashRun run{QStringLiteral("sync"), {CrashStore::hexOf(*key)}};
    run.followUp = [key](const QString& folder) {
        const QString diary = ProgramFolder(folder).diaryFile();
        requireOldOrNew(versionsIn(diary, *key));
        for (int pass = 0; pass < 2; ++pass)
            CrashSync::pass(diary, CrashSync::folderIn(folder), CrashSync::kHere, CrashSync::kHereName, key);
        const Versions settled = versionsIn(diary, *key);
        if (settled.current != longEdit() || settled.history != QStringList{kOld})
            fail(QStringLiteral("after the next passes the entry shows \"%1\" with %2 versions in its history")
                     .arg(settled.current.left(30))
                     .arg(settled.history.size()));
    };
    return run;
}
} // namespace

class TestEditSyncCrashStates final : public QObject {
    Q_OBJECT
private slots:
    void receivedEdit_everyCrashStateKeepsOneVersionCurrent_andTheNextPassAppliesItOnce() {
        const EditedElsewhere installations;
        const CrashReport report =
            CrashExplorer({kPassword}).explore(installations.hereFolder(), receivingRun(installations.key()));
        qInfo("%s", qPrintable(report.summary(QStringLiteral("received edit"))));
        QVERIFY2(report.violations.isEmpty(), qPrintable(report.violations.mid(0, 3).join(u'\n')));
        QCOMPARE(report.marks.count(QStringLiteral("sync file applied")), 1);
        QVERIFY(report.followedUp > 0);
        QCOMPARE(report.milestones.back().entries.size(), std::size_t(1));
        QCOMPARE(report.milestones.back().entries.begin()->second.text, longEdit());
    }
};

QTEST_GUILESS_MAIN(TestEditSyncCrashStates)
#include "tst_EditSyncCrashStates.moc"

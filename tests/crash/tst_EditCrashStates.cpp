// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave during an edit holds the old version as current with nothing new in the
// history, or the new one as current with the old one in the history: never both lost, never half of either. From
// every such state the next edit and the next backup go through.
#include "CrashExplorer.h"
#include "CrashScenario.h"
#include "CrashStore.h"
#include "DiaryFiles.h"
#include "EditOperation.h"
#include "EntryHistory.h"
#include "ProgramFolder.h"
#include "TestDiary.h"

#include <QtTest>
#include <algorithm>
#include <stdexcept>

namespace {
const QString kPassword = QStringLiteral("Gizli şifre 2006");
const QString kOriginal = QStringLiteral("Sevgili günlük,\nbugün yağmur yağdı. ÿ 🙂");
constexpr qint64 kEdited = 2;

[[noreturn]] void broken(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// Three entries; the second is the one edited.
struct EditedDiary {
    TestDiary folder;
    DiaryKeyPtr key = DiaryKey::random();

    EditedDiary() {
        folder.database().addPasswordRecord(CrashStore::passwordRecord(kPassword, *key));
        for (const QString& text : {QStringLiteral("İlk yazı"), kOriginal, QStringLiteral("üçüncü yazı")})
            CrashStore::saveEntry(folder.database(), *key, CrashScenario::kDate, CrashScenario::kTime, text);
    }
};

// The texts of the versions a diary may hold for the edited entry, oldest first: what was current before the run,
// then each edit's.
QStringList versionTexts() {
    return QStringList{kOriginal} + EditOperation::editedTexts();
}

// The edited entry's current text and the texts of its history, newest first; a version that does not open breaks.
std::pair<QString, QStringList> versionsIn(const QString& folder, const DiaryKey& key) {
    const DiaryDatabase database = DiaryDatabase::inFolder(folder);
    const QString current = CrashStore::openEntry(key, database.fetchEntry(kEdited));
    QStringList history;
    for (const EntryVersion& version : EntryHistory(database.path()).versions(key, kEdited)) {
        if (version.damaged)
            broken(QStringLiteral("version %1 of the edited entry does not open").arg(version.sequence));
        history << version.text;
    }
    return {current, history};
}

// The history must hold exactly the versions the current one replaced, newest first; then an edit and a backup
// go through from the state.
void checkHistoryAndGoOn(const QString& folder, const DiaryKey& key) {
    const auto [current, history] = versionsIn(folder, key);
    const QStringList texts = versionTexts();
    const qsizetype at = texts.indexOf(current);
    if (at < 0)
        broken(QStringLiteral("the edited entry holds a text no version had"));
    QStringList expected = texts.mid(0, at);
    std::reverse(expected.begin(), expected.end());
    if (history != expected)
        broken(QStringLiteral("the edited entry's history holds %1 versions where its current one replaced %2")
                   .arg(history.size())
                   .arg(expected.size()));
    EntryHistory(DiaryDatabase::inFolder(folder).path())
        .edit(key, kEdited, {}, {}, QStringLiteral("sonraki düzeltme"), EditOperation::kComputer);
    if (versionsIn(folder, key).second != QStringList{current} + history)
        broken(QStringLiteral("the next edit did not keep the version it replaced"));
    DiaryFiles::takeBackup(folder);
}
} // namespace

class TestEditCrashStates final : public QObject {
    Q_OBJECT
private slots:
    void edit_leavesOldOrNewVersionCurrent_theOtherInHistoryOrAbsent() {
        const EditedDiary diary;
        CrashRun run{QStringLiteral("edit"), {CrashStore::hexOf(*diary.key), QString::number(kEdited)}};
        const DiaryKeyPtr key = diary.key;
        run.followUp = [key](const QString& folder) { checkHistoryAndGoOn(folder, *key); };
        const CrashReport report = CrashExplorer({kPassword}).explore(diary.folder.folder(), run);
        qInfo("%s", qPrintable(report.summary(QStringLiteral("edit"))));

        QVERIFY2(report.violations.isEmpty(), qPrintable(report.violations.mid(0, 3).join(QLatin1Char('\n'))));
        QCOMPARE(report.marks, QStringList({QStringLiteral("edited 2"), QStringLiteral("edited 2")}));
        const EntryText last = report.milestones.back().entries.at(kEdited);
        QCOMPARE(last, (EntryText{EditOperation::kEditedDate, EditOperation::kEditedTime, versionTexts().last()}));
        QCOMPARE(report.milestones.back().entries.size(), std::size_t(3));
        QVERIFY(report.followedUp > 2);
    }

    // The check above can fail: a diary whose current version replaced one that is not in its history is caught.
    void lostEarlierVersion_isCaught() {
        const EditedDiary diary;
        EntryHistory(diary.folder.databasePath())
            .edit(*diary.key, kEdited, {}, {}, EditOperation::editedTexts().first(), EditOperation::kComputer);
        checkHistoryAndGoOn(diary.folder.folder(), *diary.key);
        diary.folder.execute(QStringLiteral("DELETE FROM GECMIS WHERE SAY = %1").arg(kEdited));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, checkHistoryAndGoOn(diary.folder.folder(), *diary.key));
    }
};

QTEST_GUILESS_MAIN(TestEditCrashStates)
#include "tst_EditCrashStates.moc"

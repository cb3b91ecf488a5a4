// SPDX-License-Identifier: GPL-3.0-or-later
#include "TwoComputers.h"

#include "CrashLayout.h"
#include "CrashStore.h"
#include "CrashSync.h"
#include "ProgramFolder.h"
#include "SyncSettings.h"

#include <QDir>
#include <QFile>

// Sets up two installations of a diary, one in a program folder under a temporary root and the
// other in a folder of its own, and drives both through one shared sync folder. A test first calls
// shareOneDiary or twoDiaries, which set the keys that saves, key changes, passes and runs use. It
// then writes and syncs until both sides stand as it wants them, builds a run and hands it to
// explored. The run takes the other diary's bytes when it is built, so changes made there later do
// not reach its checks.
QString longText(const QString& where) {
    QString text;
    for (int line = 0; line < 80; ++line)
        text += QStringLiteral("%1. satır, %2: ığdır, şişli, çağlayan ÿ 🙂\n").arg(line).arg(where);
    return text;
}

QStringList shownOf(const QList<Written>& entries) {
    QStringList shown;
    for (const Written& entry : entries)
        shown << entry.shown();
    // Sorted so that two diaries holding the same entries in a different order compare equal;
    // duplicates stay.
    shown.sort();
    return shown;
}

TwoComputers::TwoComputers() {
    QDir().mkpath(CrashLayout::programIn(root()));
    QDir().mkpath(CrashLayout::syncIn(root()));
    TestDiary::createDatabase(herePath());
}

QString TwoComputers::herePath() const {
    return ProgramFolder(CrashLayout::programIn(root())).diaryFile();
}

QString TwoComputers::sync() const {
    return CrashLayout::syncIn(root());
}

void TwoComputers::shareOneDiary(const QString& password) {
    hereKey = elsewhereKey = DiaryKey::random();
    here().addPasswordRecord(CrashStore::passwordRecord(password, *hereKey));
    // QFile::copy refuses to overwrite, so the file already there goes first. The copy follows the
    // password record, so one password opens both, and precedes the sync settings, so those stay
    // out of it.
    QFile::remove(elsewhere_.databasePath());
    QFile::copy(herePath(), elsewhere_.databasePath());
    SyncSettings{sync(), CrashSync::kHereName}.write(here(), *hereKey);
}

void TwoComputers::twoDiaries(const QString& herePassword, const QString& elsewherePassword) {
    hereKey = DiaryKey::random();
    here().addPasswordRecord(CrashStore::passwordRecord(herePassword, *hereKey));
    elsewhereKey = DiaryKey::random();
    elsewhere().addPasswordRecord(CrashStore::passwordRecord(elsewherePassword, *elsewhereKey));
}

void TwoComputers::saveHere(const Written& entry) const {
    CrashStore::saveEntry(here(), *hereKey, entry.date, entry.time, entry.text);
}

void TwoComputers::saveElsewhere(const Written& entry) const {
    CrashStore::saveEntry(elsewhere(), *elsewhereKey, entry.date, entry.time, entry.text);
}

void TwoComputers::changeHere(const QString& password) {
    // The new key serves later saves and passes here; elsewhereKey still points to the old one,
    // even if both began as the same key.
    hereKey = CrashStore::changeKey(here(), *hereKey, password);
}

void TwoComputers::changeElsewhere(const QString& password) {
    elsewhereKey = CrashStore::changeKey(elsewhere(), *elsewhereKey, password);
}

void TwoComputers::syncHereThrough(const QString& folder) const {
    QDir().mkpath(folder);
    SyncSettings{folder, CrashSync::kHereName}.write(here(), *hereKey);
    CrashSync::pass(herePath(), folder, CrashSync::kHere, CrashSync::kHereName, hereKey);
}

SyncOutcome TwoComputers::passHere() const {
    return CrashSync::pass(herePath(), sync(), CrashSync::kHere, CrashSync::kHereName, hereKey);
}

SyncOutcome TwoComputers::passElsewhere() const {
    return CrashSync::pass(elsewhere_.databasePath(), sync(), CrashSync::kElsewhere, CrashSync::kElsewhereName,
                           elsewhereKey);
}

CrashRun TwoComputers::run(const QString& operation, const QStringList& arguments, const SyncGoal& goal) const {
    // Held by a shared pointer, so copies of the run use one SyncAfterCrash.
    const auto followUp = std::make_shared<SyncAfterCrash>(elsewhere_.fileBytes(), elsewhereKey, goal);
    CrashRun run{operation, QStringList{CrashStore::hexOf(*hereKey)} + arguments};
    run.programFolder = CrashLayout::kProgram;
    run.followUp = [followUp](const QString& folder) { (*followUp)(folder); };
    // The passes that follow every state cost the most: every crash point with all its unflushed operations
    // dropped and all kept, and a sample of the rest, the same every run.
    run.maxStates = 150;
    return run;
}

CrashReport TwoComputers::explored(const CrashRun& run, const SyncGoal& goal, const QString& name) const {
    CrashReport report = CrashExplorer(goal.passwords).explore(root(), run);
    qInfo("%s", qPrintable(report.summary(name)));
    if (!report.violations.isEmpty())
        qInfo("first broken state: %s", qPrintable(report.violations.first()));
    return report;
}

QString firstOf(const QStringList& violations) {
    return violations.mid(0, 3).join(QStringLiteral("\n"));
}

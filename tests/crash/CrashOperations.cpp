// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashOperations.h"

#include "AutoBackupCopy.h"
#include "AutoBackupSettings.h"
#include "CrashLayout.h"
#include "CrashScenario.h"
#include "CrashStore.h"
#include "CrashSync.h"
#include "DiaryDraft.h"
#include "DiaryFiles.h"
#include "DiaryImport.h"
#include "Failure.h"
#include "IdleLock.h"
#include "RestoreSteps.h"
#include "SyncJoin.h"
#include "SyncPasswordChange.h"
#include "SyncSettings.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <map>

namespace {
using CrashOperations::Returned;

// Carries out one named diary operation on a folder and reports each finished step through the
// Returned callback. CrashOperations::run looks the name up in kOperations, checks the argument
// count and hands the whole list on, so the functions index args without checking again. The
// session key arrives as hex in args[2] and is decoded by CrashStore. In join, adopt, restore and
// copy args[1] is a root laid out by CrashLayout, while import and write take it as the program
// folder itself. A step is reported only after its call came back, so one that throws leaves no
// report.
DiaryDatabase diaryIn(const QString& root) {
    return DiaryDatabase::inFolder(CrashLayout::programIn(root));
}

// Turns a null or false result into an exception, so that the operation ends before its mark and
// is not taken for one that returned.
[[noreturn]] void refused(const QString& what) {
    throw Failure(EINVAL, what);
}

// As the sync screen takes a folder that holds another diary: the join, which keeps the folder in the settings.
void join(const QStringList& args, const Returned& returned) {
    const QString& root = args[1];
    const DiaryKeyPtr key = CrashStore::keyFromHex(args[2]);
    const DiaryDatabase database = diaryIn(root);
    const QString sync = CrashLayout::syncIn(root);
    // An empty result means there is nothing to join; it has to be ruled out before other is
    // dereferenced below.
    const std::optional<SyncFolderDiary> other = SyncJoin::otherDiaryIn(sync, database.path(), *key);
    if (!other)
        refused(QStringLiteral("the sync folder holds no other diary"));
    const DiaryKeyPtr joined = SyncJoin::join(*other, database.path(), *key, args[3], CrashSync::kHere);
    if (!joined)
        refused(QStringLiteral("the folder's password does not open its key"));
    returned(QStringLiteral("joined"));
}

void adopt(const QStringList& args, const Returned& returned) {
    const QString& root = args[1];
    const DiaryKeyPtr key = CrashStore::keyFromHex(args[2]);
    // False means the password fitted no announced key, which ends the operation without a mark.
    if (!SyncPasswordChange::adopt(diaryIn(root).path(), CrashLayout::syncIn(root), *key, args[3]))
        refused(QStringLiteral("the password opens no announced key"));
    returned(QStringLiteral("adopted"));
}

void restore(const QStringList& args, const Returned& returned) {
    const QString& root = args[1];
    const DiaryKeyPtr sessionKey = CrashStore::keyFromHex(args[2]);
    const QString copy = QDir(root).filePath(args[3]);
    // The copy is opened by its own password, not by the session key, so both keys are needed for
    // the replacement. A null key stops the operation before the diary is touched.
    const DiaryKeyPtr copyKey = DiaryFiles::keyOfCopy(copy, args[4]);
    if (!copyKey)
        refused(QStringLiteral("the password does not open the copy"));
    const bool syncing = RestoreSteps::replaceDiary(CrashLayout::programIn(root), copy, sessionKey, *copyKey);
    // Both outcomes are successes; the flag only changes the text of the mark.
    returned(syncing ? QStringLiteral("restored, syncing") : QStringLiteral("restored"));
}

// As the automatic backup takes a copy and notes it.
void copy(const QStringList& args, const Returned& returned) {
    const QString& root = args[1];
    const DiaryKeyPtr key = CrashStore::keyFromHex(args[2]);
    const QDateTime moment = QDateTime::fromString(args[3], Qt::ISODate);
    const DiaryDatabase database = diaryIn(root);
    // The settings are read whole, changed in place and written back below, so fields this
    // function does not set go back as they were read.
    AutoBackupSettings settings = AutoBackupSettings::read(database, *key);
    const CopyRequest request{CrashLayout::programIn(root), CrashLayout::copiesIn(root), moment, settings.keep,
                              settings.written};
    const TakenCopy taken = AutoBackupCopy::take(request, *key);
    // Marked before the settings are written, because the copy and its note are two steps: a crash
    // between them leaves the copy taken but not yet noted.
    returned(QStringLiteral("copy taken, %1 let go").arg(taken.removed.size()));
    settings.lastGoodCopy = moment;
    // Names let go are taken out before the new one is appended: a, b, c with a removed and d
    // taken becomes b, c, d. removeAll compares whole strings, so both lists must hold names in
    // the same form.
    for (const QString& removed : taken.removed)
        settings.written.removeAll(removed);
    // Only the file name is kept, without its folder.
    settings.written << QFileInfo(taken.path).fileName();
    settings.write(database, *key);
    returned(QStringLiteral("copy noted"));
}

void import(const QStringList& args, const Returned& returned) {
    const DiaryKeyPtr key = CrashStore::keyFromHex(args[2]);
    // The moment is fixed instead of taken from the clock, so repeated runs pass the same value.
    const ImportedEntries imported = DiaryImport::read(args[3], QDateTime(QDate(2006, 5, 7), QTime(14, 5)));
    const std::optional<AddedEntries> added = DiaryDatabase::inFolder(args[1]).addEntries(*key, imported.entries());
    returned(QStringLiteral("imported %1, skipped %2").arg(added->added).arg(added->skipped));
}

// Gives three marks for the two texts: one after each write and one after the removal. The sizes
// in the marks are UTF-16 units, so an emoji such as 🙂 counts as two.
void writeDraft(const DiaryDatabase& database, const DiaryKey& key, const Returned& returned) {
    for (const QString& text : CrashScenario::draftTexts()) {
        DiaryDraft::write(database, key, text);
        returned(QStringLiteral("draft of %1 characters written").arg(text.size()));
    }
    DiaryDraft::remove(database);
    returned(QStringLiteral("draft removed"));
}

// Each group of settings as its screen keeps it, every value changed.
const std::map<QString, std::function<void(const DiaryDatabase&, const DiaryKey&)>>& settingGroups() {
    // Built on the first call and kept, so every caller gets a reference to the same map.
    static const std::map<QString, std::function<void(const DiaryDatabase&, const DiaryKey&)>> groups{
        {QStringLiteral("idle-minutes"),
         [](const DiaryDatabase& database, const DiaryKey& key) { IdleLock::storeMinutes(database, key, 25); }},
        {QStringLiteral("sync-settings"),
         [](const DiaryDatabase& database, const DiaryKey& key) {
             SyncSettings{QStringLiteral("/media/yeni/eşitleme"), QStringLiteral("Çalışma odası")}.write(database, key);
         }},
        {QStringLiteral("backup-settings"),
         [](const DiaryDatabase& database, const DiaryKey& key) {
             // Starts from default settings and not from the stored ones, unlike copy, so what is
             // written does not depend on what the diary held.
             AutoBackupSettings settings;
             settings.on = true;
             settings.folder = QStringLiteral("/media/yeni/kopyalar");
             settings.keep = {3, 2, 1};
             settings.lastGoodCopy = QDateTime(QDate(2006, 5, 7), QTime(14, 5));
             settings.lastWarned = QDate(2006, 5, 6);
             settings.written = {QStringLiteral("Türvük-2006-05-07-1405.zrv")};
             settings.write(database, key);
         }},
    };
    return groups;
}

void write(const QStringList& args, const Returned& returned) {
    const DiaryDatabase database = DiaryDatabase::inFolder(args[1]);
    const DiaryKeyPtr key = CrashStore::keyFromHex(args[2]);
    // The draft is handled first because it is not a settings group and would not be found in the
    // map.
    if (args[3] == QLatin1String("draft"))
        return writeDraft(database, *key, returned);
    const auto group = settingGroups().find(args[3]);
    // Comparing with end() from a second call is valid because both calls return the same map. An
    // unknown name throws std::invalid_argument, not a Failure, and does not make run return
    // false.
    if (group == settingGroups().end())
        throw std::invalid_argument("no such write");
    group->second(database, *key);
    returned(args[3] + QStringLiteral(" kept"));
}

// The argument count includes the operation's own name: join has 4 for the name, root, key and
// password.
struct Operation {
    qsizetype arguments;
    void (*run)(const QStringList&, const Returned&);
};

const std::map<QString, Operation> kOperations{
    {QStringLiteral("join"), {4, join}},
    {QStringLiteral("adopt"), {4, adopt}},
    {QStringLiteral("restore-synced"), {5, restore}},
    {QStringLiteral("copy"), {4, copy}},
    {QStringLiteral("import"), {4, import}},
    {QStringLiteral("write"), {4, write}},
};
} // namespace

namespace CrashOperations {
// An empty list is looked up as an empty name, finds nothing and gives false. Exceptions from the
// operation pass through to the caller.
bool run(const QStringList& args, const Returned& returned) {
    const auto found = kOperations.find(args.value(0));
    if (found == kOperations.end() || args.size() != found->second.arguments)
        return false;
    found->second.run(args, returned);
    return true;
}
} // namespace CrashOperations

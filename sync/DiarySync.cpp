// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarySync.h"

#include "AutoBackupSettings.h"
#include "CapabilityHost.h"
#include "DiaryDatabase.h"
#include "Esitleme.h"
#include "Failure.h"
#include "FolderRefusals.h"
#include "SqliteConnection.h"
#include "SyncPasswordChange.h"
#include "SyncPlace.h"
#include "WaitingWork.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {
// The sync folder and each installation's folder in it, which a change in any of them is noticed by; none when the
// folder is missing. Listed by the pass, off the window's thread: a folder on a share whose server has gone hangs.
QStringList foldersToWatch(const QString& syncFolder) {
    QStringList folders;
    if (!QFileInfo(syncFolder).isDir())
        return folders;
    folders << syncFolder;
    const QDir folder(syncFolder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << folder.filePath(name);
    return folders;
}

const QString kPasswordTitle = QStringLiteral("Eşitleme Şifresi");
const QString kChangedElsewhere =
    QStringLiteral("Günlüğün şifresi başka bir bilgisayarda değiştirildi. Yeni şifreyi yazın.");
const QString kJoinQuestion = QStringLiteral(
    "Bu klasörde başka bir günlük eşitleniyor; onun şifresini yazın. Bu bilgisayardaki günlük bundan sonra o şifreyle "
    "açılacak, yazıları o günlüğe katılacak.");
const QString kResealing = QStringLiteral("Yazılarınız yeni şifreyle yeniden şifreleniyor...");
const QString kLooking = QStringLiteral("Eşitleme klasörüne bakılıyor...");
} // namespace

DiarySync::DiarySync(CapabilityHost& host)
    : host_(host)
    , passes_(new QTimer(this))
    , settling_(new QTimer(this))
    , watcher_(new QFileSystemWatcher(this)) {
    passes_->setObjectName(QStringLiteral("EsitlemeZamanlayicisi"));
    passes_->setInterval(kPassEveryMs);
    connect(passes_, &QTimer::timeout, this, &DiarySync::startPass);
    settling_->setSingleShot(true);
    settling_->setInterval(kSettleMs);
    connect(settling_, &QTimer::timeout, this, &DiarySync::startPass);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &DiarySync::folderChanged);
    host.commands.add({.name = QStringLiteral("EsitlemeAction"),
                       .caption = QStringLiteral("E&şitleme..."),
                       .menu = CommandMenu::Tools,
                       .run = [this, &host](QWidget*) {
                           host.open<Esitleme>(
                               [this, &host] { return new Esitleme(host.services, *this, host.mainWindow()); });
                       }});
    connect(&host.session, &Session::begun, this, &DiarySync::sessionBegun);
    connect(&host.session, &Session::ending, this, &DiarySync::sessionEnding);
    // A pass seals with the key it started with: a password change waits for it to stop.
    connect(&host.session, &Session::keyChanging, this, [this] {
        keyChanging_ = true;
        stopPasses();
    });
    connect(&host.session, &Session::keyChangeOver, this, [this] { keyChanging_ = false; });
}

DiarySync::~DiarySync() {
    if (passKeys_)
        passKeys_->revoke();
    if (!runs_.cancelAndWaitAtMost(kQuitWaitMs))
        runs_.leaveRunning();
}

QString DiarySync::diaryPath() const {
    return DiaryDatabase::inFolder(host_.services.programFolder).path();
}

void DiarySync::sessionBegun() {
    QStringList unopened;
    try {
        settings_ =
            SyncSettings::read(DiaryDatabase::inFolder(host_.services.programFolder), *host_.session.key(), &unopened);
    } catch (const Failure&) {
        // The diary is read again by the login's own steps, which report a failure there.
        settings_ = {};
    }
    if (!unopened.isEmpty())
        host_.session.tell(QStringLiteral("Eşitleme ayarları açılamadı, eşitleme kapalı sayılıyor: %1")
                               .arg(unopened.join(QStringLiteral(", "))));
    totals_ = {};
    telling_.reset();
    lastFailure_.clear();
    lastFolderMissing_ = false;
    // After the main screen's first paint: the login is not made longer by it.
    QTimer::singleShot(0, this, &DiarySync::afterLogin);
}

void DiarySync::afterLogin() {
    if (!host_.session.isOpen() || !settings_.isOn())
        return;
    askForChangedPassword();
    startSyncing();
}

void DiarySync::sessionEnding() {
    passes_->stop();
    settling_->stop();
    watchFolder({});
    // The key goes with the session: a running pass stops at its next step, or at once when it needs the key.
    stopPasses();
}

void DiarySync::stopPasses() {
    if (passKeys_)
        passKeys_->revoke();
    passKeys_.reset();
    runs_.cancelAndWaitAtMost(kStopWaitMs);
    passing_ = false;
    again_ = false;
}

void DiarySync::startSyncing() {
    if (!host_.session.isOpen() || !settings_.isOn())
        return;
    passes_->start();
    startPass();
}

bool DiarySync::syncNow() {
    return startPass();
}

bool DiarySync::startPass() {
    if (!host_.session.isOpen() || !settings_.isOn() || host_.session.isLockHeld() || keyChanging_)
        return false;
    if (passing_) {
        again_ = true;
        return true;
    }
    // Two passes never write the diary's sync state at once: a stopped one still stuck is let end first.
    if (runs_.hasCancelledThreadLeft())
        return false;
    passing_ = true;
    passKeys_ = std::make_shared<KeyRevocation>();
    SyncPassInput input{diaryPath(),
                        settings_.folder,
                        {},
                        settings_.name,
                        DiaryKey::revocableCopy(*host_.session.key(), passKeys_),
                        host_.services.clock.now(),
                        setAside_};
    // The pass reaches this object only through what it posts: it may be left to end after this object is gone.
    runs_.start([this, poster = runs_.poster(), keys = passKeys_, programFolder = host_.services.programFolder,
                 input = std::move(input)](quint64 id, const std::atomic<bool>& cancelled) mutable {
        const KeyRevocation::Scope keysOfThePass(keys);
        PassEnd end;
        try {
            // Where the folder is, found by following its path: on a share whose server has gone that hangs too.
            input.place = SyncPlace::of(input.folder, programFolder);
            // The pass and its connection are gone before its end is posted: the next pass never meets it.
            SyncPass pass(input, cancelled);
            end.outcome = pass.run();
        } catch (const Failure& failure) {
            end.failure = failure.description();
        } catch (const std::exception& failure) {
            end.failure = QString::fromLocal8Bit(failure.what());
        }
        end.watched = foldersToWatch(input.folder);
        poster.post(
            id, [this, end = std::move(end)] { passFinished(end); }, true);
    });
    return true;
}

void DiarySync::passFinished(const PassEnd& end) {
    passing_ = false;
    lastFailure_ = end.failure;
    std::optional<QString> line;
    if (end.failure.isEmpty()) {
        const SyncOutcome& outcome = end.outcome;
        lastFolderMissing_ = outcome.folderMissing;
        totals_.sent += outcome.sent;
        totals_.received += outcome.received;
        for (const QString& name : outcome.setAside)
            totals_.setAside.insert(name);
        if (outcome.received > 0 || outcome.deleted > 0 || outcome.edited > 0 || !outcome.keptAsNew.isEmpty())
            host_.session.announceEntriesChanged(this);
        line = telling_.after(outcome, settings_.folder);
    } else {
        line = telling_.afterFailure(end.failure);
    }
    if (line)
        host_.session.tell(*line);
    watchFolder(end.watched);
    emit passEnded();
    if (std::exchange(again_, false))
        startPass();
}

void DiarySync::watchFolder(const QStringList& wanted) {
    const QStringList watched = watcher_->directories();
    for (const QString& path : watched)
        if (!wanted.contains(path))
            watcher_->removePath(path);
    for (const QString& path : wanted)
        if (!watched.contains(path))
            watcher_->addPath(path);
}

void DiarySync::folderChanged() {
    // A pass's own writes are noticed too: what changes while one runs is looked at by the next minute's.
    if (!passing_)
        settling_->start();
}

std::vector<SyncPeer> DiarySync::peers() const {
    if (!host_.session.isOpen())
        return {};
    try {
        const SqliteConnection connection(diaryPath(), SqliteConnection::Mode::ReadOnly);
        return SyncLedger::peers(connection, *host_.session.key());
    } catch (const Failure&) {
        // No pass has run on this diary yet: nobody was heard from.
        return {};
    }
}

void DiarySync::keep(const SyncSettings& settings) {
    settings.write(DiaryDatabase::inFolder(host_.services.programFolder), *host_.session.key());
    goBy(settings);
}

void DiarySync::goBy(const SyncSettings& settings) {
    settings_ = settings;
    emit settingsChanged();
}

DiarySync::FolderChoice DiarySync::chooseFolder(QWidget* parent, const QString& folder) {
    stopPasses();
    bool joined = false;
    const std::optional<FolderLook> look = lookAtFolder(parent, folder);
    if (!look || !look->refusal.isEmpty()) {
        startSyncing();
        refusal_ = look ? look->refusal : QString();
        return look ? FolderChoice::Refused : FolderChoice::NoAnswer;
    }
    if (const std::optional<SyncFolderDiary>& other = look->otherDiary) {
        const std::optional<QString> password =
            host_.services.messages.askPassword(parent, {kJoinQuestion, kPasswordTitle});
        if (!password) {
            startSyncing();
            return FolderChoice::Cancelled;
        }
        if (!joinWithPassword(parent, *other, folder, *password)) {
            startSyncing();
            return FolderChoice::WrongPassword;
        }
        joined = true;
    }
    SyncSettings changed = settings_;
    changed.folder = folder;
    if (joined)
        goBy(changed); // the join kept the folder with its commit
    else
        keep(changed);
    telling_.reset();
    startSyncing();
    return FolderChoice::Taken;
}

std::optional<DiarySync::FolderLook> DiarySync::lookAtFolder(QWidget* parent, const QString& folder) {
    const QString copies =
        AutoBackupSettings::read(DiaryDatabase::inFolder(host_.services.programFolder), *host_.session.key()).folder;
    // The look owns all it touches: it may be left to end on its own, with its copy of the key wiped. Where the
    // folder lies is found there too, as following its path may hang as well.
    auto keys = std::make_shared<KeyRevocation>();
    auto found = std::make_shared<FolderLook>();
    const bool answered =
        runWhileWaitingAtMost(parent, kLooking, kLookLimitMs,
                              [found, keys, folder, copies, programFolder = host_.services.programFolder,
                               diary = diaryPath(), key = DiaryKey::revocableCopy(*host_.session.key(), keys)] {
                                  const KeyRevocation::Scope keysOfTheLook(keys);
                                  found->refusal =
                                      FolderRefusals::ofSyncFolder(folder, programFolder, copies).value_or(QString());
                                  if (found->refusal.isEmpty())
                                      found->otherDiary = SyncJoin::otherDiaryIn(folder, diary, *key);
                              });
    keys->revoke();
    if (answered)
        return *found;
    host_.services.messages.show(
        parent, {QStringLiteral("%1 klasörü %2 saniyede yanıt vermedi; bağlantısı kopmuş bir ağ paylaşımında ya da "
                                "takılı olmayan bir diskte olabilir. Klasör seçilmedi, hiçbir şey değişmedi.")
                     .arg(QDir::toNativeSeparators(folder))
                     .arg(kLookLimitMs / 1000),
                 QStringLiteral("Eşitleme"), MessageButtons::Ok, MessageIcon::Critical});
    return std::nullopt;
}

DiaryKeyPtr DiarySync::joinWithPassword(QWidget* parent, const SyncFolderDiary& other, const QString& folder,
                                        const QString& password) {
    const LockHold hold(host_.session);
    const KeyChange change(host_.session);
    DiaryKeyPtr joined;
    const DiaryKeyPtr key = host_.session.key();
    runWhileWaiting(parent, kResealing, [&] {
        joined =
            SyncJoin::join(other, diaryPath(), *key, password, SyncPlace::of(folder, host_.services.programFolder));
    });
    if (joined)
        host_.session.replaceKey(joined);
    return joined;
}

void DiarySync::closeSync() {
    stopPasses();
    passes_->stop();
    settling_->stop();
    SyncSettings changed = settings_;
    changed.folder.clear();
    keep(changed);
    watchFolder({});
}

void DiarySync::rename(const QString& name) {
    SyncSettings changed = settings_;
    changed.name = name.trimmed().isEmpty() ? SyncSettings::defaultName() : name.trimmed();
    if (changed.name != settings_.name)
        keep(changed);
}

void DiarySync::askForChangedPassword() {
    if (!SyncPasswordChange::isPending(diaryPath()))
        return;
    QWidget* parent = host_.mainWindow();
    QString question = kChangedElsewhere;
    while (host_.session.isOpen()) {
        const std::optional<QString> password = host_.services.messages.askPassword(parent, {question, kPasswordTitle});
        if (!password)
            return; // The diary goes on here with its own password; the next login asks again.
        DiaryKeyPtr adopted;
        try {
            adopted = adoptChangedPassword(parent, *password);
        } catch (const Failure& failure) {
            // Nothing was taken up: the diary goes on with its own password, and the next login asks again.
            host_.services.messages.show(parent, {QStringLiteral("Yeni şifre alınamadı: %1\nHata Numarası : %2")
                                                      .arg(failure.description())
                                                      .arg(failure.number()),
                                                  kPasswordTitle, MessageButtons::Ok, MessageIcon::Critical});
            return;
        }
        if (adopted) {
            host_.session.tell(QStringLiteral("Yeni şifre alındı: günlük bundan sonra bu şifreyle açılır."));
            return;
        }
        question = QStringLiteral("Bu şifre yeni şifre değil. ") + kChangedElsewhere;
    }
}

DiaryKeyPtr DiarySync::adoptChangedPassword(QWidget* parent, const QString& password) {
    const LockHold hold(host_.session);
    const KeyChange change(host_.session);
    DiaryKeyPtr adopted;
    const DiaryKeyPtr key = host_.session.key();
    runWhileWaiting(parent, kResealing,
                    [&] { adopted = SyncPasswordChange::adopt(diaryPath(), settings_.folder, *key, password); });
    if (adopted)
        host_.session.replaceKey(adopted);
    return adopted;
}

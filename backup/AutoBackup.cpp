// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoBackup.h"

#include "BackupWarnings.h"
#include "CapabilityHost.h"
#include "ClockJumps.h"
#include "CopiesFolderNote.h"
#include "DiaryDatabase.h"
#include "DiaryText.h"
#include "Failure.h"
#include "FolderRefusals.h"
#include "OtomatikYedekleme.h"
#include "SyncSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

AutoBackup::AutoBackup(CapabilityHost& host)
    : host_(host)
    , checks_(new QTimer(this)) {
    checks_->setObjectName(QStringLiteral("YedekDenetimi"));
    checks_->setInterval(kCheckMs);
    connect(checks_, &QTimer::timeout, this, &AutoBackup::check);
    host.commands.add({.name = QStringLiteral("OtomatikYedeklemeAction"),
                       .caption = QStringLiteral("&Otomatik yedekleme..."),
                       .menu = CommandMenu::Tools,
                       .run = [this, &host](QWidget*) {
                           host.open<OtomatikYedekleme>([this, &host] {
                               return new OtomatikYedekleme(host.services, host.session, *this, host.mainWindow());
                           });
                       }});
    connect(&host.session, &Session::begun, this, &AutoBackup::sessionBegun);
    connect(&host.session, &Session::ending, this, [this](Session::End why) {
        if (why == Session::End::Quit)
            copyBeforeQuit();
        sessionEnding();
    });
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &AutoBackup::copyBeforeQuit);
}

AutoBackup::~AutoBackup() {
    if (!thread_)
        return;
    *stopping_ = true;
    copyKeys_->revoke();
    thread_->disconnect(this);
    if (thread_->wait(QDeadlineTimer(kQuitWaitMs))) {
        delete thread_;
        return;
    }
    // Left to end on its own: it deletes itself once it has.
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    if (thread_->isFinished())
        thread_->deleteLater();
}

void AutoBackup::sessionBegun() {
    QStringList unopened;
    try {
        settings_ = AutoBackupSettings::read(DiaryDatabase::inFolder(host_.services.programFolder),
                                             *host_.session.key(), &unopened);
    } catch (const Failure&) {
        // The diary is read again by the login's own steps, which report a failure there.
        settings_ = {};
    }
    if (!unopened.isEmpty())
        host_.session.tell(QStringLiteral("Otomatik yedekleme ayarları açılamadı, varsayılanlar sayılıyor: %1")
                               .arg(unopened.join(QStringLiteral(", "))));
    noteFolder();
    lastFailure_ = {};
    checks_->start();
    // After the main screen's first paint: the login is not made longer by it.
    QTimer::singleShot(0, this, &AutoBackup::check);
}

void AutoBackup::sessionEnding() {
    checks_->stop();
    // The key goes with the session: a running copy stops at its next step, or at once when it needs the key.
    finishRunningCopy(kStopWaitMs);
}

bool AutoBackup::finishRunningCopy(int milliseconds) {
    if (!thread_)
        return true;
    *stopping_ = true;
    copyKeys_->revoke();
    if (!thread_->wait(QDeadlineTimer(milliseconds)))
        return false;
    // Its end is noted now, not by the signal that would come later.
    thread_->disconnect(this);
    copyFinished();
    return true;
}

void AutoBackup::changeSettings(const std::function<void(AutoBackupSettings&)>& change) {
    AutoBackupSettings changed = settings_;
    change(changed);
    changed.write(DiaryDatabase::inFolder(host_.services.programFolder), *host_.session.key());
    settings_ = changed;
    noteFolder();
}

void AutoBackup::noteFolder() const {
    // Settings that could not be read have no folder; the note of the one chosen before stays, copies may lie there.
    if (settings_.folder.isEmpty())
        return;
    try {
        CopiesFolderNote::write(host_.services.programFolder, settings_.folder);
    } catch (const Failure&) {
        // Only a damaged diary's login reads it; the next session or change writes it again.
    }
}

bool AutoBackup::isDue() const {
    const QDateTime now = host_.services.clock.now();
    if (!settings_.on || settings_.folder.isEmpty())
        return false;
    // A failure noted before the clock was set back does not hold the next try off until the clock is there again.
    const qint64 sinceFailure = lastFailure_.isValid() ? lastFailure_.secsTo(now) : -1;
    if (sinceFailure >= 0 && sinceFailure < kRetryMinutes * 60)
        return false;
    const std::optional<QDateTime> last = settings_.lastCopyNotAhead(now);
    return !last || last->date() < now.date();
}

bool AutoBackup::canCopyNow() const {
    return host_.session.isOpen() && !host_.session.isLockHeld() && !thread_ && !settings_.folder.isEmpty() &&
           QFileInfo(settings_.folder).isDir();
}

void AutoBackup::check() {
    if (!host_.session.isOpen())
        return;
    const QDateTime now = host_.services.clock.now();
    forgetMomentsAhead(now);
    const QDate today = now.date();
    const bool missing = settings_.on && !settings_.folder.isEmpty() && !QFileInfo(settings_.folder).isDir();
    if (missing != settings_.missingSince.has_value()) {
        settings_.missingSince = missing ? std::optional(today) : std::nullopt;
        keepSettings();
    }
    tellOncePerDay();
    if (isDue() && canCopyNow())
        startCopy();
}

void AutoBackup::forgetMomentsAhead(const QDateTime& now) {
    if (settings_.missingSince && ClockJumps::isAhead(*settings_.missingSince, now.date())) {
        settings_.missingSince = now.date();
        keepSettings();
    }
    if (!settings_.lastGoodCopy || !ClockJumps::isAhead(*settings_.lastGoodCopy, now))
        return;
    // Said once: the moment is forgotten for good, and it is the word about the copies for today.
    host_.session.tell(QStringLiteral("Son otomatik yedek %1 tarihli görünüyor: bilgisayarın saati o sırada ileri "
                                      "alınmıştı. Yeni bir yedek alınacak.")
                           .arg(DiaryText::date(*settings_.lastGoodCopy)));
    settings_.lastGoodCopy = settings_.lastCopyNotAhead(now);
    settings_.lastWarned = now.date();
    keepSettings();
}

std::optional<QString> AutoBackup::refusalOf(const QString& folder) const {
    const QString sync =
        SyncSettings::read(DiaryDatabase::inFolder(host_.services.programFolder), *host_.session.key()).folder;
    return FolderRefusals::ofCopiesFolder(folder, host_.services.programFolder, sync);
}

bool AutoBackup::copyNow() {
    if (!canCopyNow())
        return false;
    startCopy();
    return true;
}

CopyRequest AutoBackup::copyRequest() const {
    return {host_.services.programFolder, settings_.folder, host_.services.clock.now(), settings_.keep,
            settings_.written};
}

void AutoBackup::startCopy() {
    copyKey_ = host_.session.key();
    copyKeys_ = std::make_shared<KeyRevocation>();
    stopping_ = std::make_shared<std::atomic<bool>>(false);
    outcome_ = std::make_shared<Outcome>();
    // The copy holds nothing of this object's: it may be left to end after this object is gone.
    thread_ = QThread::create([outcome = outcome_, key = DiaryKey::revocableCopy(*host_.session.key(), copyKeys_),
                               request = copyRequest(), stopping = stopping_]() mutable {
        try {
            outcome->taken = AutoBackupCopy::take(request, *key, {}, [stopping] { return bool(*stopping); });
        } catch (const Failure& failure) {
            outcome->failureNumber = failure.number();
            outcome->failure = failure.description();
        }
        key.reset();
    });
    connect(thread_, &QThread::finished, this, &AutoBackup::copyFinished);
    thread_->start(QThread::LowPriority);
}

void AutoBackup::copyFinished() {
    thread_->deleteLater();
    thread_ = nullptr;
    copyKeys_.reset();
    const DiaryKeyPtr key = std::exchange(copyKey_, {}).lock();
    noteOutcome(*std::exchange(outcome_, nullptr), key);
}

void AutoBackup::noteOutcome(const Outcome& outcome, const DiaryKeyPtr& key) {
    if (outcome.taken) {
        settings_.lastGoodCopy = host_.services.clock.now();
        for (const QString& removed : outcome.taken->removed)
            settings_.written.removeAll(removed);
        const QString name = QFileInfo(outcome.taken->path).fileName();
        if (!settings_.written.contains(name))
            settings_.written << name;
        lastFailure_ = {};
        if (host_.session.isOpen() && host_.session.key() == key)
            keepSettings();
        emit copyEnded(outcome.taken->path, {});
        return;
    }
    // A copy stopped by the end of the session (or whose key a lock wiped), or checked with a key a password change
    // replaced meanwhile, failed at nothing: it is taken again later.
    if (outcome.failureNumber == FailureNumber::kCopyStopped || outcome.failureNumber == FailureNumber::kKeyRevoked ||
        !key || host_.session.key() != key) {
        emit copyEnded({}, outcome.failure);
        return;
    }
    lastFailure_ = host_.services.clock.now();
    host_.session.tell(QStringLiteral("Otomatik yedek alınamadı: ") + outcome.failure);
    emit copyEnded({}, outcome.failure);
}

void AutoBackup::tellOncePerDay() {
    const QDateTime now = host_.services.clock.now();
    if (settings_.lastWarned == now.date())
        return;
    BackupPlace place;
    // Only the word about backups being off weighs the diary; the count is not read on every look for nothing.
    if (!settings_.on) {
        try {
            place.entries = DiaryDatabase::inFolder(host_.services.programFolder).countEntries();
        } catch (const Failure&) {
            return;
        }
    }
    place.folderMissing = settings_.missingSince.has_value();
    place.sameDisk =
        !settings_.folder.isEmpty() && BackupWarnings::onSameDisk(settings_.folder, host_.services.programFolder);
    const std::optional<QString> warning = BackupWarnings::warning(settings_, place, now);
    if (!warning)
        return;
    host_.session.tell(*warning);
    settings_.lastWarned = now.date();
    keepSettings();
}

void AutoBackup::keepSettings() {
    try {
        settings_.write(DiaryDatabase::inFolder(host_.services.programFolder), *host_.session.key());
    } catch (const Failure&) {
        // Kept in memory for this session; the next change or copy writes them again.
    }
}

void AutoBackup::copyBeforeQuit() {
    // A copy under way may end first; one stuck in a slow disk is left, and no other copy is taken into that disk.
    if (thread_)
        thread_->wait(QDeadlineTimer(kQuitWaitMs));
    if (!finishRunningCopy(0))
        return;
    // The quit itself holds the lock back; nothing else runs while the program ends.
    if (!host_.session.isOpen() || !isDue() || !QFileInfo(settings_.folder).isDir())
        return;
    Outcome outcome;
    const DiaryKeyPtr key = host_.session.key();
    try {
        outcome.taken = AutoBackupCopy::take(copyRequest(), *key);
    } catch (const Failure& failure) {
        outcome.failureNumber = failure.number();
        outcome.failure = failure.description();
    }
    noteOutcome(outcome, key);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include <QTimer>

Session::Session(QObject* parent)
    : QObject(parent)
    , outcomeKept_(new QTimer(this)) {
    outcomeKept_->setObjectName(QStringLiteral("SonucSatiriSuresi"));
    outcomeKept_->setSingleShot(true);
    outcomeKept_->setInterval(kKeptOutcomeMs);
    connect(outcomeKept_, &QTimer::timeout, this, [this] { keptOutcome_.clear(); });
}

void Session::begin(DiaryKeyPtr key) {
    key_ = std::move(key);
    lastTold_ = std::exchange(toldForNextSession_, QString());
    keptOutcome_ = lastTold_;
    // A main screen kept through a lock hears it as a window open at the time would.
    if (!lastTold_.isEmpty()) {
        outcomeKept_->start();
        emit told(lastTold_);
    }
    emit begun();
}

void Session::announceKeyChanging() {
    emit keyChanging();
}

void Session::announceKeyChangeOver() {
    emit keyChangeOver();
}

void Session::replaceKey(DiaryKeyPtr key) {
    key_ = std::move(key);
    emit keyReplaced();
}

void Session::announceEntriesChanged(const QObject* by) {
    emit entriesChanged(by);
}

void Session::tell(const QString& line) {
    lastTold_ = keptOutcome_.isEmpty() ? line : keptOutcome_ + QStringLiteral(" — ") + line;
    emit told(lastTold_);
}

void Session::tellNextSession(const QString& line) {
    // The status line has one line: a box's line breaks become spaces.
    const QString oneLine = line.simplified();
    toldForNextSession_ = toldForNextSession_.isEmpty() ? oneLine : toldForNextSession_ + QLatin1Char(' ') + oneLine;
}

void Session::end(End why) {
    if (!key_)
        return;
    lockWaiting_ = false;
    emit ending(why);
    key_.reset();
    lastTold_.clear();
    keptOutcome_.clear();
    outcomeKept_->stop();
    emit ended(why);
}

void Session::lock() {
    if (lockHolds_ > 0) {
        lockWaiting_ = true;
        return;
    }
    end(End::Lock);
}

void Session::holdLockBack() {
    ++lockHolds_;
}

void Session::releaseLockHold() {
    // With two holds and a waiting lock, the first release leaves one and returns; the second
    // takes the flag and schedules the lock.
    if (--lockHolds_ > 0 || !std::exchange(lockWaiting_, false))
        return;
    // The handler that held the lock back is still on its way out; the lock follows once it has returned.
    QTimer::singleShot(0, this, [this] { lock(); });
}

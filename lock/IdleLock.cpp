// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdleLock.h"

#include "DiarySettings.h"
#include "Failure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {
const QString kSettingName = QStringLiteral("KILIT_DAKIKA");

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        return true;
    default:
        return false;
    }
}
} // namespace

IdleLock::IdleLock(const Clock& clock, std::function<void()> lock, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , lock_(std::move(lock))
    , checks_(new QTimer(this)) {
    checks_->setObjectName(QStringLiteral("KilitDenetimi"));
    checks_->setInterval(kCheckMs);
    connect(checks_, &QTimer::timeout, this, &IdleLock::check);
}

IdleLock::~IdleLock() {
    stop();
}

// Stopping first means that zero or fewer minutes leave the watch off, and a new delay counts from
// now rather than from earlier input.
void IdleLock::start(int minutes) {
    stop();
    if (minutes <= 0)
        return;
    minutes_ = minutes;
    lastInput_ = clock_.now();
    // Input to every window of the program passes the application first.
    QCoreApplication::instance()->installEventFilter(this);
    checks_->start();
}

void IdleLock::stop() {
    minutes_ = 0;
    checks_->stop();
    // The destructor comes through here too, possibly when the application object is already gone.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void IdleLock::check() {
    // With 10 minutes set, 599 seconds without input return here and 600 lock. The cast keeps the
    // multiplication out of int range limits.
    if (minutes_ <= 0 || lastInput_.secsTo(clock_.now()) < qint64(minutes_) * 60)
        return;
    // Stopped before the callback, so no further check can fire while the lock is under way.
    stop();
    lock_();
}

bool IdleLock::eventFilter(QObject* watched, QEvent* event) {
    if (isInput(event->type()))
        lastInput_ = clock_.now();
    // The filter only notes the time; the base returns false, so the input still reaches its
    // window.
    return QObject::eventFilter(watched, event);
}

int IdleLock::storedMinutes(const DiaryDatabase& database, const DiaryKey& key) {
    std::optional<QString> stored;
    try {
        stored = DiarySettings::read(database, key, kSettingName);
    } catch (const Failure& failure) {
        // Damaged text goes on to the caller, which can tell the user; other failures quietly give
        // the default.
        if (failure.number() == Vault::kDamagedText)
            throw;
        return kDefaultMinutes;
    }
    bool isNumber = false;
    const int minutes = stored ? stored->toInt(&isNumber) : kDefaultMinutes;
    // isNumber stays false when nothing is stored. "abc" and "-5" also give the default, while "0"
    // is kept and turns idle locking off.
    return isNumber && minutes >= 0 && minutes <= kLongestMinutes ? minutes : kDefaultMinutes;
}

void IdleLock::storeMinutes(const DiaryDatabase& database, const DiaryKey& key, int minutes) {
    DiarySettings::write(database, key, kSettingName, QString::number(minutes));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Locks the diary after a time without keyboard or mouse input on any of its windows.
#pragma once

#include "Services.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class DiaryDatabase;
class DiaryKey;
class QTimer;

class IdleLock final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultMinutes = 10;
    static constexpr int kLongestMinutes = 24 * 60;
    // How often the idle time is looked at; the time itself comes from the clock.
    static constexpr int kCheckMs = 5000;

    // `lock` is called once the idle time has passed.
    IdleLock(const Clock& clock, std::function<void()> lock, QObject* parent = nullptr);
    ~IdleLock() override;

    // Starts watching, from now, for `minutes` without input; 0 watches nothing.
    void start(int minutes);
    void stop();
    bool isWatching() const { return minutes_ > 0; }
    int minutes() const { return minutes_; }

    // The idle minutes kept in the diary; the default when none are kept (an older diary), the value is out of range
    // or the diary cannot be read now (the login's own steps report that). A kept value that does not open with `key`
    // throws a Failure numbered Vault::kDamagedText: the caller takes the default and says why.
    static int storedMinutes(const DiaryDatabase& database, const DiaryKey& key);
    static void storeMinutes(const DiaryDatabase& database, const DiaryKey& key, int minutes);

public slots:
    // Locks when the idle time has passed by the clock.
    void check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Clock& clock_;
    std::function<void()> lock_;
    QTimer* checks_;
    int minutes_ = 0;
    QDateTime lastInput_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The wait after the last keystroke before typing counts as paused. The program waits on a timer; a test passes its
// own pause when it chooses, without waiting for any time.
#pragma once

#include <QObject>

class QTimer;

class TypingPause : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the wait afresh.
    virtual void restart() = 0;
    virtual void stop() = 0;
    virtual bool isWaiting() const = 0;

signals:
    // The wait is over without a restart: typing has paused.
    void passed();
};

// A wait of `milliseconds` on a single-shot timer.
class TimerPause final : public TypingPause {
    Q_OBJECT
public:
    explicit TimerPause(int milliseconds, QObject* parent = nullptr);

    void restart() override;
    void stop() override;
    bool isWaiting() const override;
    int milliseconds() const;

private:
    QTimer* timer_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Long work off the user-interface thread, for a handler that must wait for its outcome.
#pragma once

#include <QString>
#include <atomic>
#include <functional>

class QWidget;

// Runs `work` on a thread of its own and returns when it is done. Meanwhile the windows keep repainting but take
// no input, so nothing else can reach the diary half-way; a busy cursor, and a window with `label` when the work
// lasts, show that it goes on. What the work throws is thrown again here.
void runWhileWaiting(QWidget* parent, const QString& label, const std::function<void()>& work);

// runWhileWaiting for work that may never end, as a look at a folder on a share whose server has gone: it is waited
// for `limitMs` at most. False when it had not ended by then: its thread is left to end on its own and nothing of it
// is taken, so `work` must own all it touches (what it captures by value). What the work throws in time is thrown
// again here.
bool runWhileWaitingAtMost(QWidget* parent, const QString& label, int limitMs, std::function<void()> work);

// What long work that can be cancelled tells of itself and learns from the user, across threads.
class WorkProgress final {
public:
    // `done` of `total` steps are behind; a total of 0 shows a busy bar.
    void report(qint64 done, qint64 total) {
        total_.store(total, std::memory_order_relaxed);
        done_.store(done, std::memory_order_relaxed);
    }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }

    qint64 done() const { return done_.load(std::memory_order_relaxed); }
    qint64 total() const { return total_.load(std::memory_order_relaxed); }

private:
    std::atomic<qint64> done_ = 0;
    std::atomic<qint64> total_ = 0;
    std::atomic<bool> cancelled_ = false;
};

// The object name of the window runWithProgress shows, for tests that look for it.
inline const QString kProgressWindowName = QStringLiteral("IlerlemePenceresi");

// runWhileWaiting for work that reports how far it has come and can be cancelled: the window shows a progress bar
// and an "İptal" button, and keeps every other window of the program from input while it is up. The work asks
// `cancelled()` at its own safe points and returns false when it stopped there, true when it was done; that answer
// is returned here. What the work throws is thrown again here.
bool runWithProgress(QWidget* parent, const QString& label, const std::function<bool(WorkProgress&)>& work);

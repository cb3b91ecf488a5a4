// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundRuns.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

BackgroundRuns::BackgroundRuns(QObject* owner)
    : owner_(owner)
    , reports_(std::make_shared<Reports>()) {
    reports_->owner = owner;
}

BackgroundRuns::~BackgroundRuns() {
    {
        const std::lock_guard guard(reports_->ownerGuard);
        reports_->owner = nullptr;
    }
    cancelAndWait();
    for (const Thread& run : threads_)
        delete run.thread;
}

void BackgroundRuns::start(Work work) {
    cancel();
    const quint64 id = ++reports_->current;
    reports_->running = true;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QThread* thread = QThread::create([id, cancelled, work = std::move(work)]() mutable {
        work(id, *cancelled);
        // What the work held (the key) goes as soon as it ends, not when the thread object is deleted later.
        work = nullptr;
    });
    threads_.push_back({thread, cancelled});
    QObject::connect(thread, &QThread::finished, owner_, [this, thread] {
        // A thread left to end on its own deletes itself.
        if (std::erase_if(threads_, [thread](const Thread& run) { return run.thread == thread; }) > 0)
            thread->deleteLater();
    });
    thread->start();
}

void BackgroundRuns::cancel() {
    for (const Thread& run : threads_)
        run.cancel->store(true, std::memory_order_relaxed);
    reports_->running = false;
}

void BackgroundRuns::cancelAndWait() {
    cancel();
    for (const Thread& run : threads_)
        run.thread->wait();
}

bool BackgroundRuns::cancelAndWaitAtMost(int milliseconds) {
    cancel();
    const QDeadlineTimer deadline(milliseconds);
    bool allEnded = true;
    for (const Thread& run : threads_)
        allEnded = run.thread->wait(deadline) && allEnded;
    return allEnded;
}

void BackgroundRuns::leaveRunning() {
    cancel();
    for (const Thread& run : threads_) {
        QObject::connect(run.thread, &QThread::finished, run.thread, &QObject::deleteLater);
        // It may have ended before it was told to delete itself; a second deleteLater does no harm.
        if (run.thread->isFinished())
            run.thread->deleteLater();
    }
    threads_.clear();
}

bool BackgroundRuns::hasCancelledThreadLeft() const {
    return std::any_of(threads_.begin(), threads_.end(), [](const Thread& run) {
        return run.cancel->load(std::memory_order_relaxed) && !run.thread->isFinished();
    });
}

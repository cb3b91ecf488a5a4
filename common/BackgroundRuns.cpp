// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundRuns.h"

#include <QThread>

BackgroundRuns::~BackgroundRuns() {
    cancelAndWait();
    for (const Thread& run : threads_)
        delete run.thread;
}

void BackgroundRuns::start(Work work) {
    cancel();
    const quint64 id = ++current_;
    running_ = true;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QThread* thread = QThread::create([id, cancelled, work = std::move(work)]() mutable {
        work(id, *cancelled);
        // What the work held (the key) goes as soon as it ends, not when the thread object is deleted later.
        work = nullptr;
    });
    threads_.push_back({thread, cancelled});
    QObject::connect(thread, &QThread::finished, owner_, [this, thread] {
        std::erase_if(threads_, [thread](const Thread& run) { return run.thread == thread; });
        thread->deleteLater();
    });
    thread->start();
}

void BackgroundRuns::cancel() {
    for (const Thread& run : threads_)
        run.cancel->store(true, std::memory_order_relaxed);
    running_ = false;
}

void BackgroundRuns::cancelAndWait() {
    cancel();
    for (const Thread& run : threads_)
        run.thread->wait();
}

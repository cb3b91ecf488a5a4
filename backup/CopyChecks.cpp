// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopyChecks.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>
#include <mutex>

// What a run's thread shares with the screen. `receiver` is only posted to while the mutex is held, and the screen
// lets go of it under the mutex before it is destroyed; the mutex is never held across a check.
struct CopyChecks::Run {
    std::mutex mutex;
    QObject* receiver = nullptr;
    std::atomic<bool> cancelled = false;
};

void CopyChecks::checkEach(const std::shared_ptr<Run>& run, const QStringList& paths, const Report& report) {
    for (qsizetype index = 0; index < paths.size() && !run->cancelled; ++index) {
        const InspectedCopy inspected = AutoBackupCopy::inspect(paths[index]);
        const std::lock_guard lock(run->mutex);
        if (!run->receiver)
            return;
        QMetaObject::invokeMethod(
            run->receiver,
            [run, report, index, inspected] {
                if (!run->cancelled)
                    report(index, inspected);
            },
            Qt::QueuedConnection);
    }
}

void CopyChecks::start(const QStringList& paths, Report report) {
    cancel();
    run_ = std::make_shared<Run>();
    run_->receiver = receiver_;
    QThread* thread =
        QThread::create([run = run_, paths, report = std::move(report)] { checkEach(run, paths, report); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void CopyChecks::cancel() {
    if (!run_)
        return;
    run_->cancelled = true;
    {
        const std::lock_guard lock(run_->mutex);
        run_->receiver = nullptr;
    }
    run_.reset();
}

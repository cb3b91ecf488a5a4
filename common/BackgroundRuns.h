// SPDX-License-Identifier: GPL-3.0-or-later
// Work that runs on threads of its own while holding what it must let go of soon (the diary key), of which only the
// newest run counts: starting one cancels the others, and what a cancelled run reports is dropped. The runs belong to
// an object on the user-interface thread, to which their reports are posted.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

class BackgroundRuns final {
public:
    using Work = std::function<void(quint64 id, const std::atomic<bool>& cancelled)>;

    explicit BackgroundRuns(QObject* owner)
        : owner_(owner) {}
    // Cancels every run and waits for it.
    ~BackgroundRuns();
    BackgroundRuns(const BackgroundRuns&) = delete;
    BackgroundRuns& operator=(const BackgroundRuns&) = delete;

    // Cancels every run, then starts `work` on a new thread with the new run's id and its cancel flag.
    void start(Work work);
    // Cancels every run; none of them reports anything afterwards.
    void cancel();
    // cancel, then waits until every run has ended and let go of what it held (a lock drops the key).
    void cancelAndWait();
    // Whether the newest run has yet to post its last report.
    bool isRunning() const { return running_; }
    // Whether the thread of a run, a cancelled one too, has yet to end.
    bool hasThreadLeft() const { return !threads_.empty(); }

    // Runs `deliver` on the owner's thread unless run `id` was cancelled or replaced by then. The last report of a
    // run (`ends`) ends it: isRunning() is false from then on.
    template <class Deliver> void post(quint64 id, Deliver deliver, bool ends = false) {
        QMetaObject::invokeMethod(
            owner_,
            [this, id, ends, deliver = std::move(deliver)] {
                if (id != current_ || !running_)
                    return;
                if (ends)
                    running_ = false;
                deliver();
            },
            Qt::QueuedConnection);
    }

private:
    struct Thread {
        QThread* thread;
        std::shared_ptr<std::atomic<bool>> cancel;
    };

    QObject* owner_;
    std::vector<Thread> threads_;
    quint64 current_ = 0;
    bool running_ = false;
};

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
#include <mutex>
#include <vector>

class QThread;

class BackgroundRuns final {
    struct Reports;

public:
    using Work = std::function<void(quint64 id, const std::atomic<bool>& cancelled)>;

    // Posts a run's reports to the owner without touching the BackgroundRuns, which may be gone by then (a run left
    // to end on its own): once the owner is gone, its reports go nowhere.
    class Poster final {
    public:
        // Runs `deliver` on the owner's thread unless run `id` was cancelled or replaced by then. The last report of
        // a run (`ends`) ends it: isRunning() is false from then on.
        template <class Deliver> void post(quint64 id, Deliver deliver, bool ends = false) const {
            const std::lock_guard guard(reports_->ownerGuard);
            if (!reports_->owner)
                return;
            QMetaObject::invokeMethod(
                reports_->owner,
                [reports = reports_, id, ends, deliver = std::move(deliver)] {
                    if (id != reports->current || !reports->running)
                        return;
                    if (ends)
                        reports->running = false;
                    deliver();
                },
                Qt::QueuedConnection);
        }

    private:
        friend class BackgroundRuns;
        explicit Poster(std::shared_ptr<Reports> reports)
            : reports_(std::move(reports)) {}
        std::shared_ptr<Reports> reports_;
    };

    explicit BackgroundRuns(QObject* owner);
    // Cancels every run and waits for it, but for runs left to end on their own.
    ~BackgroundRuns();
    BackgroundRuns(const BackgroundRuns&) = delete;
    BackgroundRuns& operator=(const BackgroundRuns&) = delete;

    // Cancels every run, then starts `work` on a new thread with the new run's id and its cancel flag.
    void start(Work work);
    // Cancels every run; none of them reports anything afterwards.
    void cancel();
    // cancel, then waits until every run has ended and let go of what it held (a lock drops the key).
    void cancelAndWait();
    // cancel, then waits at most `milliseconds` for every run to end; true when none is left.
    bool cancelAndWaitAtMost(int milliseconds);
    // Leaves the runs still going to end on their own: nothing waits for them any more and each thread is deleted
    // once it has ended. Only for work that reaches its owner through a Poster and holds nothing else of it.
    void leaveRunning();
    // Whether the newest run has yet to post its last report.
    bool isRunning() const { return reports_->running; }
    // Whether the thread of a run, a cancelled one too, has yet to end.
    bool hasThreadLeft() const { return !threads_.empty(); }
    // Whether the thread of a cancelled run has yet to end (one stuck in a slow disk).
    bool hasCancelledThreadLeft() const;

    Poster poster() const { return Poster(reports_); }
    template <class Deliver> void post(quint64 id, Deliver deliver, bool ends = false) {
        poster().post(id, std::move(deliver), ends);
    }

private:
    // What the owner's thread and the runs share. `owner` is read by runs under `ownerGuard`; `current` and
    // `running` only on the owner's thread.
    struct Reports {
        std::mutex ownerGuard;
        QObject* owner = nullptr;
        quint64 current = 0;
        bool running = false;
    };

    struct Thread {
        QThread* thread;
        std::shared_ptr<std::atomic<bool>> cancel;
    };

    QObject* owner_;
    std::shared_ptr<Reports> reports_;
    std::vector<Thread> threads_;
};

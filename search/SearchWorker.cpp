// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchWorker.h"

#include "DiaryDatabase.h"
#include "Failure.h"

#include <QThread>

namespace {
// Hands every report of the search thread to the worker on the user interface thread.
class Forwarder final : public SearchListener {
public:
    Forwarder(std::function<void(const SearchHit&)> found, std::function<void(qint64, qint64)> progressed)
        : found_(std::move(found))
        , progressed_(std::move(progressed)) {}
    void found(const SearchHit& hit) override { found_(hit); }
    void progressed(qint64 done, qint64 total) override { progressed_(done, total); }

private:
    std::function<void(const SearchHit&)> found_;
    std::function<void(qint64, qint64)> progressed_;
};
} // namespace

SearchWorker::SearchWorker(QObject* parent)
    : QObject(parent) {
    qRegisterMetaType<SearchHit>();
    qRegisterMetaType<SearchTally>();
}

SearchWorker::~SearchWorker() {
    cancel();
    for (const Run& run : runs_) {
        run.thread->wait();
        delete run.thread;
    }
}

template <class Deliver> void SearchWorker::post(quint64 id, Deliver deliver) {
    QMetaObject::invokeMethod(
        this,
        [this, id, deliver = std::move(deliver)] {
            if (id == current_ && running_)
                deliver();
        },
        Qt::QueuedConnection);
}

void SearchWorker::start(const QString& databasePath, DiaryKeyPtr key, const QString& typed, MarkRule marks) {
    cancel();
    const quint64 id = ++current_;
    running_ = true;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QThread* thread =
        QThread::create([this, id, databasePath, key = std::move(key), typed, marks, cancelled]() mutable {
            // The key goes as soon as the search ends, not when the thread object is deleted later.
            const DiaryKeyPtr held = std::move(key);
            Forwarder forwarder([this, id](const SearchHit& hit) { post(id, [this, hit] { emit found(hit); }); },
                                [this, id](qint64 done, qint64 total) {
                                    post(id, [this, done, total] { emit progressed(done, total); });
                                });
            try {
                TextMatcher matcher(typed, marks);
                const SearchTally tally =
                    DiarySearch::run(DiaryDatabase(databasePath), *held, matcher, *cancelled, forwarder);
                post(id, [this, tally] {
                    running_ = false;
                    emit finished(tally);
                });
            } catch (const Failure& failure) {
                post(id, [this, number = failure.number(), description = failure.description()] {
                    running_ = false;
                    emit failed(number, description);
                });
            } catch (const std::exception& failure) {
                post(id, [this, description = QString::fromLocal8Bit(failure.what())] {
                    running_ = false;
                    emit failed(0, description);
                });
            }
        });
    runs_.push_back({thread, cancelled});
    connect(thread, &QThread::finished, this, [this, thread] {
        std::erase_if(runs_, [thread](const Run& run) { return run.thread == thread; });
        thread->deleteLater();
    });
    thread->start();
}

void SearchWorker::cancel() {
    for (const Run& run : runs_)
        run.cancel->store(true, std::memory_order_relaxed);
    running_ = false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearsWorker.h"

#include "DiaryDatabase.h"
#include "Failure.h"
#include "YearsReader.h"

#include <QThread>

YearsWorker::YearsWorker(QObject* parent)
    : QObject(parent) {}

YearsWorker::~YearsWorker() {
    cancelAndWait();
    for (const Run& run : runs_)
        delete run.thread;
}

void YearsWorker::cancelAndWait() {
    cancel();
    for (const Run& run : runs_)
        run.thread->wait();
}

template <class Deliver> void YearsWorker::post(quint64 id, Deliver deliver) {
    QMetaObject::invokeMethod(
        this,
        [this, id, deliver = std::move(deliver)] {
            if (id != current_ || !running_)
                return;
            running_ = false;
            deliver();
        },
        Qt::QueuedConnection);
}

void YearsWorker::start(const QString& databasePath, DiaryKeyPtr key) {
    cancel();
    const quint64 id = ++current_;
    running_ = true;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QThread* thread = QThread::create([this, id, databasePath, key = std::move(key), cancelled]() mutable {
        // The key goes as soon as the build ends, not when the thread object is deleted later.
        const DiaryKeyPtr held = std::move(key);
        try {
            std::optional<YearsBuild> build = YearsReader::read(DiaryDatabase(databasePath), *held, *cancelled);
            if (build)
                post(id, [this, build = std::move(*build)] { emit built(build.index, build.unopened); });
        } catch (const Failure& failure) {
            post(id, [this, number = failure.number(), description = failure.description()] {
                emit failed(number, description);
            });
        } catch (const std::exception& failure) {
            post(id, [this, description = QString::fromLocal8Bit(failure.what())] { emit failed(0, description); });
        }
    });
    runs_.push_back({thread, cancelled});
    connect(thread, &QThread::finished, this, [this, thread] {
        std::erase_if(runs_, [thread](const Run& run) { return run.thread == thread; });
        thread->deleteLater();
    });
    thread->start();
}

void YearsWorker::cancel() {
    for (const Run& run : runs_)
        run.cancel->store(true, std::memory_order_relaxed);
    running_ = false;
}

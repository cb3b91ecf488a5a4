// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one search at a time off the user interface thread, on its own connection, and hands its results, progress
// and end back to the user interface thread as signals. Starting a search cancels the one that runs.
#pragma once

#include "DiarySearch.h"

#include <QObject>
#include <memory>
#include <vector>

class QThread;

class SearchWorker final : public QObject {
    Q_OBJECT
public:
    explicit SearchWorker(QObject* parent = nullptr);
    // Cancels every search still running and waits for it to let go of the key.
    ~SearchWorker() override;

    // Cancels the running search, then searches the diary file at `databasePath` for `typed`. The search holds
    // `key` only while it runs.
    void start(const QString& databasePath, DiaryKeyPtr key, const QString& typed, MarkRule marks);
    // Cancels the running search; no signal of it arrives afterwards.
    void cancel();
    bool isRunning() const { return running_; }
    // Whether the thread of a search, a cancelled one too, has yet to end. Once none has, every report of every
    // search started so far has been delivered or dropped, and nothing more arrives.
    bool hasThreadLeft() const { return !runs_.empty(); }

signals:
    void found(const SearchHit& hit);
    void progressed(qint64 done, qint64 total);
    void finished(const SearchTally& tally);
    // The store failed: the search ended without looking at every entry.
    void failed(int number, const QString& description);

private:
    struct Run {
        QThread* thread;
        std::shared_ptr<std::atomic<bool>> cancel;
    };

    // Delivers `signal` on the user interface thread unless search `id` was cancelled meanwhile.
    template <class Deliver> void post(quint64 id, Deliver deliver);

    std::vector<Run> runs_;
    quint64 current_ = 0;
    bool running_ = false;
};

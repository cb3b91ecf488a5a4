// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one search at a time off the user interface thread, on its own connection, and hands its results, progress
// and end back to the user interface thread as signals. Starting a search cancels the one that runs.
#pragma once

#include "BackgroundRuns.h"
#include "DiarySearch.h"

#include <QObject>

class SearchWorker final : public QObject {
    Q_OBJECT
public:
    explicit SearchWorker(QObject* parent = nullptr);
    // The searches still running are cancelled and waited for (BackgroundRuns).

    // Cancels the running search, then searches the diary file at `databasePath` for `typed`. The search holds
    // `key` only while it runs.
    void start(const QString& databasePath, DiaryKeyPtr key, const QString& typed, MarkRule marks);
    // Cancels the running search; no signal of it arrives afterwards.
    void cancel() { runs_.cancel(); }
    // Cancels and waits until every search has let go of the key (a lock).
    void cancelAndWait() { runs_.cancelAndWait(); }
    bool isRunning() const { return runs_.isRunning(); }
    // Whether the thread of a search, a cancelled one too, has yet to end. Once none has, every report of every
    // search started so far has been delivered or dropped, and nothing more arrives.
    bool hasThreadLeft() const { return runs_.hasThreadLeft(); }

signals:
    void found(const SearchHit& hit);
    void progressed(qint64 done, qint64 total);
    void finished(const SearchTally& tally);
    // The store failed: the search ended without looking at every entry.
    void failed(int number, const QString& description);

private:
    BackgroundRuns runs_{this};
};

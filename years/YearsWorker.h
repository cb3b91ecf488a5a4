// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the index of the years off the user interface thread, on its own connection to the diary file, and hands
// it to the user interface thread as a signal. Starting a build cancels the one that runs; a cancelled or replaced
// build delivers nothing.
#pragma once

#include "Vault.h"
#include "YearsIndex.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

class QThread;

class YearsWorker final : public QObject {
    Q_OBJECT
public:
    explicit YearsWorker(QObject* parent = nullptr);
    // Cancels every build still running and waits for it to let go of the key.
    ~YearsWorker() override;

    // Cancels the running build, then builds the index of the diary file at `databasePath`. The build holds `key`
    // only while it runs.
    void start(const QString& databasePath, DiaryKeyPtr key);
    // Cancels the running build; no signal of it arrives afterwards.
    void cancel();
    // Cancels every build and waits until each has let go of the key (a lock): a build stops within one entry.
    void cancelAndWait();
    bool isRunning() const { return running_; }
    // Whether the thread of a build, a cancelled one too, has yet to end. Once none has, every build started so far
    // has been delivered or dropped, and nothing more arrives.
    bool hasThreadLeft() const { return !runs_.empty(); }

signals:
    // The index is the receiver's from then on: it adds and removes entries as they are saved and deleted, and drops
    // it when the diary is locked. `unopened` entries did not open with the key and are not in it.
    void built(std::shared_ptr<YearsIndex> index, qint64 unopened);
    // The store failed: there is no index.
    void failed(int number, const QString& description);

private:
    struct Run {
        QThread* thread;
        std::shared_ptr<std::atomic<bool>> cancel;
    };

    // Runs `deliver` on the user interface thread unless build `id` was cancelled or replaced meanwhile.
    template <class Deliver> void post(quint64 id, Deliver deliver);

    std::vector<Run> runs_;
    quint64 current_ = 0;
    bool running_ = false;
};

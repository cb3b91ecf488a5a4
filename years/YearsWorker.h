// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the index of the years off the user interface thread, on its own connection to the diary file, and hands
// it to the user interface thread as a signal. Starting a build cancels the one that runs; a cancelled or replaced
// build delivers nothing.
#pragma once

#include "BackgroundRuns.h"
#include "Vault.h"
#include "YearsIndex.h"

#include <QObject>
#include <memory>

class YearsWorker final : public QObject {
    Q_OBJECT
public:
    explicit YearsWorker(QObject* parent = nullptr);
    // The builds still running are cancelled and waited for (BackgroundRuns).

    // Cancels the running build, then builds the index of the diary file at `databasePath`. The build holds `key`
    // only while it runs.
    void start(const QString& databasePath, DiaryKeyPtr key);
    // Cancels the running build; no signal of it arrives afterwards.
    void cancel() { runs_.cancel(); }
    // Cancels every build and waits until each has let go of the key (a lock): a build stops within one entry.
    void cancelAndWait() { runs_.cancelAndWait(); }
    bool isRunning() const { return runs_.isRunning(); }
    // Whether the thread of a build, a cancelled one too, has yet to end. Once none has, every build started so far
    // has been delivered or dropped, and nothing more arrives.
    bool hasThreadLeft() const { return runs_.hasThreadLeft(); }

signals:
    // The index is the receiver's from then on: it adds and removes entries as they are saved and deleted, and drops
    // it when the diary is locked. `unopened` entries did not open with the key and are not in it.
    void built(std::shared_ptr<YearsIndex> index, qint64 unopened);
    // The store failed: there is no index.
    void failed(int number, const QString& description);

private:
    BackgroundRuns runs_{this};
};

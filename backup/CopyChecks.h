// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the copies a screen lists, one by one on a thread of their own, so that a slow or stuck disk never
// holds the window; each result is posted to the screen's thread as it comes. Nobody waits for that thread: cancelling
// only keeps it from reporting, and it ends on its own after the copy it is reading. It holds no key, as a copy is
// checked the way a restore checks it before asking for its password.
#pragma once

#include "AutoBackupCopy.h"

#include <QStringList>
#include <functional>
#include <memory>

class QObject;

class CopyChecks final {
public:
    using Report = std::function<void(qsizetype index, const InspectedCopy& inspected)>;

    // Reports go to `receiver`'s thread, and to nobody once it is gone.
    explicit CopyChecks(QObject* receiver)
        : receiver_(receiver) {}
    ~CopyChecks() { cancel(); }
    CopyChecks(const CopyChecks&) = delete;
    CopyChecks& operator=(const CopyChecks&) = delete;

    // Cancels the checks under way, then checks `paths` in their order, calling `report` for each on the receiver's
    // thread with its place in `paths`.
    void start(const QStringList& paths, Report report);
    // No report of the checks under way comes after this, not even one posted already.
    void cancel();

private:
    struct Run;
    static void checkEach(const std::shared_ptr<Run>& run, const QStringList& paths, const Report& report);

    QObject* receiver_;
    std::shared_ptr<Run> run_;
};

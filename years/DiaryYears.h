// SPDX-License-Identifier: GPL-3.0-or-later
// The index of the years of the open session, for the calendar and the statistics: built off the user-interface
// thread after the login's first paint, built again when entries change (a save, a deletion, an import) or the key
// is replaced, and dropped when the session ends. Nothing of it is ever written.
#pragma once

#include "YearsWorker.h"

#include <QObject>
#include <memory>

struct CapabilityHost;

class DiaryYears final : public QObject {
    Q_OBJECT
public:
    explicit DiaryYears(CapabilityHost& host);

    // Nothing until the first build of the session is done.
    std::shared_ptr<const YearsIndex> index() const { return index_; }
    // Entries that did not open with the key and are not in the index.
    qint64 unopened() const { return unopened_; }

signals:
    // A new index is in place, or the last one went with the session.
    void changed();

private:
    void rebuild();
    void drop();

    CapabilityHost& host_;
    YearsWorker worker_;
    std::shared_ptr<const YearsIndex> index_;
    qint64 unopened_ = 0;
};

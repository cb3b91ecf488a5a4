// SPDX-License-Identifier: GPL-3.0-or-later
// A search through every entry of a diary: each one opened with the diary key and matched, the latest written first.
// Plain work without widgets or threads of its own; SearchWorker runs it off the user interface thread.
#pragma once

#include "TextMatcher.h"
#include "Vault.h"

#include <QMetaType>
#include <QString>
#include <atomic>

class DiaryDatabase;

struct SearchHit {
    qint64 number = 0;
    QString date;
    QString time;
    // One line around the first match.
    QString excerpt;
};

struct SearchTally {
    // Entries looked at, opened or not.
    qint64 searched = 0;
    qint64 found = 0;
    // Entries whose text did not open with the diary key (damaged, moved, or sealed under another key): they are
    // counted, never shown.
    qint64 unopened = 0;
    bool cancelled = false;
};

class SearchListener {
public:
    virtual ~SearchListener() = default;
    virtual void found(const SearchHit& hit) = 0;
    // How far the search has come: `done` of `total` entry numbers, counted down from the highest number when the
    // search began to the lowest; numbers that deleted entries left free count as passed.
    virtual void progressed(qint64 done, qint64 total) = 0;
};

namespace DiarySearch {
// Entries looked at between two progress reports.
constexpr qint64 kProgressStep = 500;

// Looks through every entry of `database` for `matcher`, reporting each match as it is found and the progress every
// kProgressStep entries and at the end. Stops soon after `cancel` turns true. A failure of the store propagates;
// an entry that does not open is counted and passed over.
SearchTally run(const DiaryDatabase& database, const DiaryKey& key, TextMatcher& matcher,
                const std::atomic<bool>& cancel, SearchListener& listener);
} // namespace DiarySearch

Q_DECLARE_METATYPE(SearchHit)
Q_DECLARE_METATYPE(SearchTally)

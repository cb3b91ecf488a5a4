// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarySearch.h"

#include "DiaryDatabase.h"
#include "Failure.h"

#include <algorithm>

SearchTally DiarySearch::run(const DiaryDatabase& database, const DiaryKey& key, TextMatcher& matcher,
                             const std::atomic<bool>& cancel, SearchListener& listener) {
    SearchTally tally;
    const qint64 total = database.countEntries();
    database.walkEntriesNewestFirst([&](const Entry& entry) {
        if (cancel.load(std::memory_order_relaxed)) {
            tally.cancelled = true;
            return false;
        }
        ++tally.searched;
        QString text;
        bool opened = true;
        try {
            text = Vault::coz(key, entry.sealedText, entry.place());
        } catch (const Failure& failure) {
            if (failure.number() != Vault::kDamagedText)
                throw;
            opened = false;
            ++tally.unopened;
        }
        if (opened && matcher.matches(text)) {
            ++tally.found;
            listener.found({entry.number, entry.date, entry.time, matcher.excerpt(text)});
        }
        if (tally.searched % kProgressStep == 0)
            listener.progressed(tally.searched, std::max(total, tally.searched));
        return true;
    });
    if (!tally.cancelled)
        listener.progressed(tally.searched, std::max(total, tally.searched));
    return tally;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarySearch.h"

#include "DiaryDatabase.h"
#include "Failure.h"

#include <algorithm>

namespace {
// The plain text of the entry being looked at, wiped after each entry and whatever ends the search.
class PlainText final {
public:
    PlainText() = default;
    ~PlainText() { wipe(); }
    PlainText(const PlainText&) = delete;
    PlainText& operator=(const PlainText&) = delete;

    QByteArray& bytes() { return bytes_; }
    void wipe() { Vault::wipe(bytes_.data(), std::size_t(bytes_.size())); }

private:
    QByteArray bytes_;
};
} // namespace

SearchTally DiarySearch::run(const DiaryDatabase& database, const DiaryKey& key, TextMatcher& matcher,
                             const std::atomic<bool>& cancel, SearchListener& listener) {
    SearchTally tally;
    // Progress is measured along the entry numbers, from the highest to the lowest: where the walk stands costs
    // nothing to know, where counting the entries first would read the whole table.
    const DiaryDatabase::NumberSpan span = database.entryNumberSpan();
    const qint64 total = span.highest > 0 ? span.highest - span.lowest + 1 : 0;
    const auto doneAt = [&](qint64 number) { return std::clamp(span.highest - number + 1, qint64(0), total); };
    PlainText plain;
    database.walkEntriesNewestFirst([&](const Entry& entry) {
        if (cancel.load(std::memory_order_relaxed)) {
            tally.cancelled = true;
            return false;
        }
        ++tally.searched;
        bool opened = true;
        try {
            // As Vault::coz opens it; only an entry that matches is made a QString.
            Vault::cozUtf8(key, entry.sealedText, entry.place(), plain.bytes());
        } catch (const Failure& failure) {
            if (failure.number() != Vault::kDamagedText)
                throw;
            opened = false;
            ++tally.unopened;
        }
        if (opened && matcher.matches(QByteArrayView(plain.bytes()))) {
            ++tally.found;
            listener.found({entry.number, entry.date, entry.time, matcher.excerpt(QString::fromUtf8(plain.bytes()))});
        }
        plain.wipe();
        if (tally.searched % kProgressStep == 0)
            listener.progressed(doneAt(entry.number), total);
        return true;
    });
    if (!tally.cancelled)
        listener.progressed(total, total);
    return tally;
}

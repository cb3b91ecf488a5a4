// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearsReader.h"

#include "DiaryDatabase.h"
#include "Failure.h"

namespace {
// The opened UTF-8 text of the entry being indexed, in a buffer reused from entry to entry and wiped after each entry
// and whatever ends the build. The index counts and finds on the bytes: turning every text into a QString would cost
// more than all the rest of the build.
class OpenedText final {
public:
    OpenedText() = default;
    ~OpenedText() { wipe(); }
    OpenedText(const OpenedText&) = delete;
    OpenedText& operator=(const OpenedText&) = delete;

    // Opens the text of `entry`; false when it does not open with `key`.
    bool open(const DiaryKey& key, const Entry& entry) {
        try {
            Vault::cozUtf8(key, entry.sealedText, entry.place(), bytes_);
        } catch (const Failure& failure) {
            if (failure.number() != Vault::kDamagedText)
                throw;
            return false;
        }
        return true;
    }

    QByteArrayView utf8() const { return bytes_; }

    void wipe() { Vault::wipe(bytes_.data(), std::size_t(bytes_.size())); }

private:
    QByteArray bytes_;
};
} // namespace

std::optional<YearsBuild> YearsReader::read(const DiaryDatabase& database, const DiaryKey& key,
                                            const std::atomic<bool>& cancel) {
    YearsBuild build{std::make_shared<YearsIndex>(), 0};
    OpenedText opened;
    bool cancelled = false;
    database.walkEntriesOldestFirst([&](const Entry& entry) {
        cancelled = cancel.load(std::memory_order_relaxed);
        if (cancelled)
            return false;
        if (opened.open(key, entry))
            build.index->addUtf8(entry.number, entry.date, entry.time, opened.utf8());
        else
            ++build.unopened;
        opened.wipe();
        return true;
    });
    if (cancelled || cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    return build;
}

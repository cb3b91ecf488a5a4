// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearsReader.h"

#include "DiaryDatabase.h"
#include "Failure.h"

#include <QStringDecoder>

namespace {
// The opened text of the entry being indexed, as UTF-8 and as UTF-16, in buffers reused from entry to entry and
// wiped after each entry and whatever ends the build.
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
        units_.resize(std::max(units_.size(), decoder_.requiredSpace(bytes_.size())));
        length_ = decoder_.appendToBuffer(units_.data(), bytes_) - units_.constData();
        return true;
    }

    QStringView text() const { return QStringView(units_.constData(), length_); }

    void wipe() {
        Vault::wipe(bytes_.data(), std::size_t(bytes_.size()));
        Vault::wipe(units_.data(), std::size_t(length_) * sizeof(QChar));
        length_ = 0;
    }

private:
    QStringDecoder decoder_{QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    QByteArray bytes_;
    QString units_;
    qsizetype length_ = 0;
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
            build.index->add(entry.number, entry.date, entry.time, opened.text());
        else
            ++build.unopened;
        opened.wipe();
        return true;
    });
    if (cancelled || cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    return build;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForeignImport.h"

#include "ForeignMapping.h"
#include "ForeignSources.h"
#include "Vault.h"

namespace {
constexpr qint64 kProgressEvery = 256;

// A sink that makes each entry the diary's own as it comes and tells `progress` how far the reading is.
ForeignSink collectInto(ForeignEntries& into, const ForeignImport::ReadProgress& progress) {
    return [&into, &progress](ForeignEntry&& entry) {
        into.add(entry);
        const qint64 read = qint64(into.entries().size());
        if (progress && read % kProgressEvery == 0 && !progress(read))
            throw ReadingStopped();
    };
}

template <typename Read> ForeignEntries readWith(const ForeignImport::ReadProgress& progress, Read read) {
    ForeignEntries entries;
    entries.summary = read(collectInto(entries, progress));
    if (progress && !progress(qint64(entries.entries().size())))
        throw ReadingStopped();
    return entries;
}
} // namespace

ForeignEntries::~ForeignEntries() {
    for (NewEntry& entry : entries_)
        Vault::wipe(entry.text.data(), std::size_t(entry.text.size()));
}

void ForeignEntries::add(const ForeignEntry& entry) {
    entries_.push_back(ForeignMapping::toEntry(entry));
    if (!first_.isValid() || entry.date < first_)
        first_ = entry.date;
    if (!last_.isValid() || entry.date > last_)
        last_ = entry.date;
}

std::optional<ForeignEntries> ForeignImport::readFile(const QString& path, const ReadProgress& progress) {
    std::optional<ForeignSummary> found;
    ForeignEntries entries = readWith(progress, [&](const ForeignSink& sink) {
        found = ForeignSources::readFile(path, sink);
        return found.value_or(ForeignSummary{});
    });
    if (!found)
        return std::nullopt;
    return entries;
}

ForeignEntries ForeignImport::readFolder(const QString& folder, const ReadProgress& progress) {
    return readWith(progress, [&](const ForeignSink& sink) { return ForeignSources::readFolder(folder, sink); });
}

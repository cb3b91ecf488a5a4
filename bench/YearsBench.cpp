// SPDX-License-Identifier: GPL-3.0-or-later
// Building the index of the years of a diary of 100 000 entries, against the least any build must do: walk every
// entry with the store and open it with the vault.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "RatioReporter.h"
#include "YearsReader.h"

namespace {
// Both timed functions open the same generated diary and count the entries they handled, one
// through the years index and one through a bare walk that opens each text. After the timed loop
// each compares the count left by its last iteration with kEntries and reports an error on a
// mismatch. The registration at the end hands them over as one pair.
constexpr int kEntries = kLargestDiary;

DiaryDatabase largestDiary(BenchData& data) {
    return DiaryDatabase::inFolder(data.folderWith(kEntries));
}

void buildOurs(benchmark::State& state, BenchData& data) {
    const DiaryDatabase database = largestDiary(data);
    const std::atomic<bool> cancel = false;
    qint64 indexed = 0;
    for (auto _ : state) {
        const std::optional<YearsBuild> build = YearsReader::read(database, *data.key(), cancel);
        // A missing build, or one with even a single unopened entry, counts as 0 and so fails the
        // check after the loop.
        indexed = build && build->unopened == 0 ? build->index->entryCount() : 0;
    }
    if (indexed != kEntries)
        state.SkipWithError("the build did not index every entry");
    state.counters["entries"] = kEntries;
}

void buildLimit(benchmark::State& state, BenchData& data) {
    const DiaryDatabase database = largestDiary(data);
    qint64 opened = 0;
    for (auto _ : state) {
        // Without this reset a second iteration would end at twice kEntries and fail the check
        // below.
        opened = 0;
        database.walkEntriesOldestFirst([&](const Entry& entry) {
            const QString text = Vault::coz(*data.key(), entry.sealedText, entry.place());
            benchmark::DoNotOptimize(text.constData());
            ++opened;
            return true;
        });
    }
    if (opened != kEntries)
        state.SkipWithError("the walk did not open every entry");
    state.counters["entries"] = kEntries;
}
} // namespace

void registerYearsBenchmarks(RatioReporter& ratios, BenchData& data) {
    // The lambdas run only after registration, so `data`, captured by reference, must outlive the
    // benchmark run.
    ratios.registerPair(
        "years/100000", 1.3, Compare::CpuTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { buildOurs(state, data); },
        [&data](benchmark::State& state) { buildLimit(state, data); });
}

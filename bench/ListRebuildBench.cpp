// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's list rebuild against SQLite reading the same two columns of the same file into a vector.
#include "Benchmarks.h"

#include "BenchData.h"
#include "ListFixtures.h"
#include "RatioReporter.h"

#include <string>

namespace {
// Pairs the screen's rebuild with a raw SQLite read at each diary size and registers both for
// comparison by CPU time. The screen is built and loaded once before the timed loop, so only
// repeated rebuilds count. Both sides check their entry count after the loop, so a fast but
// incomplete list is reported as an error.
void rebuildOurs(benchmark::State& state, BenchData& data, int entries) {
    ShownMainScreen main(data.folderWith(entries), data.key());
    main.load();
    for (auto _ : state)
        main.rebuild();
    if (main.listedEntries() != entries)
        state.SkipWithError("List1 does not hold every entry");
    state.counters["entries"] = entries;
}

void rebuildLimit(benchmark::State& state, BenchData& data, int entries) {
    const QString folder = data.folderWith(entries);
    std::size_t rows = 0;
    for (auto _ : state) {
        const RawEntryList list = readEntryListRaw(folder);
        rows = list.size();
        // Keeps the compiler from discarding a list whose contents are otherwise unused.
        benchmark::DoNotOptimize(list.data());
    }
    if (rows != std::size_t(entries))
        state.SkipWithError("the raw read missed entries");
    state.counters["entries"] = entries;
}
} // namespace

void registerListRebuildBenchmarks(RatioReporter& ratios, BenchData& data) {
    for (const int entries : kListSizes) {
        // Only the largest diary has a goal, a ratio of 1.3; the other sizes pass nullopt.
        const std::optional<double> goal = entries == kLargestDiary ? std::optional(1.3) : std::nullopt;
        ratios.registerPair(
            "list_rebuild/" + std::to_string(entries), goal, Compare::CpuTime, benchmark::kMillisecond,
            [&data, entries](benchmark::State& state) { rebuildOurs(state, data, entries); },
            [&data, entries](benchmark::State& state) { rebuildLimit(state, data, entries); });
    }
}

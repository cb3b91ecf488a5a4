// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatioReporter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace {
// Registers benchmarks in pairs, ours and a limit, collects their times as Google Benchmark
// reports them, and prints how the two compare. The register calls fill pairs_ and units_ and must
// come before the run. ReportRuns then turns the runs into seconds and files them in times_ by
// benchmark name, and printRatios finds them by building the same names again. The suffixes
// "/ours", "/limit" and "/alternating" therefore have to stay the same in registering, recording
// and printing.
double lowest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double highest(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

// Takes the values by copy because nth_element reorders them. An even count gives the upper of the
// two middle values: for 1, 2, 3, 4 the index is 2 and the result 3. The values must not be empty.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double secondsOf(const std::function<void()>& operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr const char* kAlternating = "/alternating";
constexpr const char* kOursCounter = "ours_s";
constexpr const char* kLimitCounter = "limit_s";
} // namespace

benchmark::internal::Benchmark* RatioReporter::registerSingle(const std::string& name, Compare compare,
                                                              benchmark::TimeUnit unit, BenchFunction function) {
    auto* registered = benchmark::RegisterBenchmark(name.c_str(), std::move(function));
    // These statistics are computed when a benchmark is repeated; Google Benchmark adds the median
    // by itself.
    registered->Unit(unit)->ComputeStatistics("min", lowest)->ComputeStatistics("max", highest);
    // Google Benchmark picks the iteration count by the clock the benchmark is compared by.
    if (compare == Compare::WallTime)
        registered->UseRealTime();
    return registered;
}

void RatioReporter::registerPair(const std::string& name, std::optional<double> goal, Compare compare,
                                 benchmark::TimeUnit unit, BenchFunction ours, BenchFunction limit) {
    registerSingle(name + "/ours", compare, unit, std::move(ours));
    registerSingle(name + "/limit", compare, unit, std::move(limit));
    pairs_.push_back({name, goal, compare, {}});
    units_[name] = unit;
}

void RatioReporter::registerAlternating(const std::string& name, std::optional<double> goal, benchmark::TimeUnit unit,
                                        std::function<Operations()> prepare) {
    // The lambda keeps its own copy of prepare because it runs after this call has returned.
    registerSingle(name + kAlternating, Compare::WallTime, unit, [prepare](benchmark::State& state) {
        const Operations operations = prepare();
        std::vector<double> ours;
        std::vector<double> limit;
        for (auto _ : state) {
            // ours grows by one per iteration, so its parity says who goes first: ours in
            // iterations 0, 2, 4, the limit in 1, 3, 5.
            if (ours.size() % 2 == 0) {
                ours.push_back(secondsOf(operations.ours));
                limit.push_back(secondsOf(operations.limit));
            } else {
                limit.push_back(secondsOf(operations.limit));
                ours.push_back(secondsOf(operations.ours));
            }
        }
        // Plain counters are reported as they are, not divided by the iterations, so these stay in
        // seconds per call.
        state.counters[kOursCounter] = median(ours);
        state.counters[kLimitCounter] = median(limit);
    });
    pairs_.push_back({name, goal, Compare::WallTime, {}});
    units_[name] = unit;
}

void RatioReporter::registerUnavoidable(const std::string& pair, const std::string& what, BenchFunction function) {
    const auto found =
        std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& known) { return known.name == pair; });
    if (found == pairs_.end())
        throw std::logic_error("no pair " + pair);
    // A pair holds one such name, so a later call for the same pair replaces it in the printed
    // line.
    found->unavoidable = what;
    registerSingle(pair + "/" + what, found->compare, units_[pair], std::move(function));
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Leaving these out keeps useless times from the ratios; printRatios then drops a pair
        // that lacks a side.
        if (run.error_occurred || run.iterations == 0)
            continue;
        // The adjusted times are per iteration in the run's own unit: 18.4 in milliseconds is
        // divided by 1000 to give 0.0184 s.
        const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
        const Times times{run.GetAdjustedRealTime() / perSecond, run.GetAdjustedCPUTime() / perSecond};
        // function_name lacks the "/real_time" that UseRealTime adds to the full name, so it
        // matches the name that was registered.
        record(run.run_name.function_name, run, times);
        // An alternating pair carries the times of both sides in its counters.
        const std::string& name = run.run_name.function_name;
        const auto ours = run.counters.find(kOursCounter);
        const auto limit = run.counters.find(kLimitCounter);
        if (name.ends_with(kAlternating) && ours != run.counters.end() && limit != run.counters.end()) {
            const std::string pair = name.substr(0, name.size() - std::strlen(kAlternating));
            // The counters are already wall-clock seconds and need no scaling. The same value
            // fills the CPU field, which printRatios does not read here because
            // registerAlternating sets WallTime.
            record(pair + "/ours", run, {ours->second.value, ours->second.value});
            record(pair + "/limit", run, {limit->second.value, limit->second.value});
        }
    }
}

void RatioReporter::record(const std::string& name, const Run& run, Times times) {
    auto& statistics = times_[name];
    // A run without repetitions is its own median, lowest and highest; aggregates follow the repetitions they
    // summarise and replace them.
    if (run.run_type == Run::RT_Iteration)
        statistics = {{"median", times}, {"min", times}, {"max", times}};
    else if (run.aggregate_name == "median" || run.aggregate_name == "min" || run.aggregate_name == "max")
        statistics[run.aggregate_name] = times;
}

std::optional<double> RatioReporter::seconds(const std::string& name, Compare compare,
                                             const std::string& statistic) const {
    const auto found = times_.find(name);
    // A name can be known without this statistic, so both levels are tested before at(), which
    // would throw.
    if (found == times_.end() || found->second.count(statistic) == 0)
        return std::nullopt;
    const Times& times = found->second.at(statistic);
    return compare == Compare::WallTime ? times.wall : times.cpu;
}

std::string RatioReporter::describe(const std::string& name, Compare compare) const {
    const double median = seconds(name, compare).value_or(0);
    const double spread =
        seconds(name, compare, "max").value_or(median) - seconds(name, compare, "min").value_or(median);
    char text[48];
    // Half the range as a percentage of the median: 19, 20 and 21 ms give 50 * 2 / 20, shown as
    // "20 ms +-5%".
    std::snprintf(text, sizeof text, "%s +-%.0f%%", formatSeconds(median).c_str(), 50 * spread / median);
    return text;
}

void RatioReporter::printRatios() const {
    std::cout << "\nRatios of our code to the raw limit on the same data, per iteration by wall or CPU time (median "
                 "+- half the range of the repetitions):\n";
    for (const Pair& pair : pairs_) {
        const auto ours = seconds(pair.name + "/ours", pair.compare);
        const auto limit = seconds(pair.name + "/limit", pair.compare);
        if (!ours || !limit)
            continue;
        const double ratio = *ours / *limit;
        char goal[64] = "no goal";
        if (pair.goal)
            std::snprintf(goal, sizeof goal, "goal <= %.2g: %s", *pair.goal, ratio <= *pair.goal ? "met" : "MISSED");
        char line[256];
        std::snprintf(line, sizeof line, "%-20s %-4s ours %-15s limit %-15s ratio ours/limit = %.2f (%s)",
                      pair.name.c_str(), pair.compare == Compare::WallTime ? "wall" : "cpu",
                      describe(pair.name + "/ours", pair.compare).c_str(),
                      describe(pair.name + "/limit", pair.compare).c_str(), ratio, goal);
        std::cout << line;
        const auto unavoidable = seconds(pair.name + "/" + pair.unavoidable, pair.compare);
        if (!pair.unavoidable.empty() && unavoidable) {
            // With ours at 3 ms, the limit at 2 ms and the extra work at 1 ms, the first ratio is
            // 1.50 and this one 1.00. The goal is judged by the first alone.
            std::snprintf(line, sizeof line, "; %s alone %s, ours/(limit + %s) = %.2f", pair.unavoidable.c_str(),
                          describe(pair.name + "/" + pair.unavoidable, pair.compare).c_str(), pair.unavoidable.c_str(),
                          *ours / (*limit + *unavoidable));
            std::cout << line;
        }
        std::cout << '\n';
    }
    std::cout.flush();
}

// A unit is used from a tenth of itself upwards, with three significant digits: 0.00025 s reads
// "0.25 ms", not "250 us".
std::string formatSeconds(double seconds) {
    char text[32];
    if (seconds >= 0.1)
        std::snprintf(text, sizeof text, "%.3g s", seconds);
    else if (seconds >= 1e-4)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else if (seconds >= 1e-7)
        std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3g ns", seconds * 1e9);
    return text;
}

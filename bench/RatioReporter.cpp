// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <stdexcept>

void RatioReporter::registerPair(const std::string& name, std::optional<double> goal, Compare compare,
                                 benchmark::TimeUnit unit, BenchFunction ours, BenchFunction limit) {
    // Google Benchmark picks the iteration count by the clock the pair is compared by.
    const auto add = [&](const std::string& fullName, BenchFunction function) {
        auto* registered = benchmark::RegisterBenchmark(fullName.c_str(), std::move(function))->Unit(unit);
        if (compare == Compare::WallTime)
            registered->UseRealTime();
    };
    add(name + "/ours", std::move(ours));
    add(name + "/limit", std::move(limit));
    pairs_.push_back({name, goal, compare, {}});
    units_[name] = unit;
}

void RatioReporter::registerUnavoidable(const std::string& pair, const std::string& what, BenchFunction function) {
    const auto found =
        std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& known) { return known.name == pair; });
    if (found == pairs_.end())
        throw std::logic_error("no pair " + pair);
    found->unavoidable = what;
    auto* registered = benchmark::RegisterBenchmark((pair + "/" + what).c_str(), std::move(function));
    registered->Unit(units_[pair]);
    if (found->compare == Compare::WallTime)
        registered->UseRealTime();
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.iterations == 0)
            continue;
        // Aggregates follow the repetitions they summarise, so a median replaces the single runs before it.
        const bool single = run.run_type == Run::RT_Iteration;
        if (single || run.aggregate_name == "median") {
            const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            times_[run.run_name.function_name] = {run.GetAdjustedRealTime() / perSecond,
                                                  run.GetAdjustedCPUTime() / perSecond};
        }
    }
}

std::optional<double> RatioReporter::seconds(const std::string& name, Compare compare) const {
    const auto found = times_.find(name);
    if (found == times_.end())
        return std::nullopt;
    return compare == Compare::WallTime ? found->second.wall : found->second.cpu;
}

void RatioReporter::printRatios() const {
    std::cout << "\nRatios of our code to the raw limit on the same data, per iteration (wall or CPU time):\n";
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
        std::snprintf(line, sizeof line, "%-20s %-4s ours %-9s limit %-9s ratio ours/limit = %.2f (%s)",
                      pair.name.c_str(), pair.compare == Compare::WallTime ? "wall" : "cpu",
                      formatSeconds(*ours).c_str(), formatSeconds(*limit).c_str(), ratio, goal);
        std::cout << line;
        const auto unavoidable = seconds(pair.name + "/" + pair.unavoidable, pair.compare);
        if (!pair.unavoidable.empty() && unavoidable) {
            std::snprintf(line, sizeof line, "; %s alone %s, ours/(limit + %s) = %.2f", pair.unavoidable.c_str(),
                          formatSeconds(*unavoidable).c_str(), pair.unavoidable.c_str(),
                          *ours / (*limit + *unavoidable));
            std::cout << line;
        }
        std::cout << '\n';
    }
    std::cout.flush();
}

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

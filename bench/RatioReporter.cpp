// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatioReporter.h"

#include <cstdio>
#include <iostream>

void RatioReporter::registerPair(const std::string& name, std::optional<double> goal, benchmark::TimeUnit unit,
                                 BenchFunction ours, BenchFunction limit) {
    benchmark::RegisterBenchmark((name + "/ours").c_str(), std::move(ours))->UseRealTime()->Unit(unit);
    benchmark::RegisterBenchmark((name + "/limit").c_str(), std::move(limit))->UseRealTime()->Unit(unit);
    pairs_.push_back({name, goal});
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.iterations == 0)
            continue;
        // Aggregates follow the repetitions they summarise, so a median replaces the single runs before it.
        const bool single = run.run_type == Run::RT_Iteration;
        if (single || run.aggregate_name == "median")
            seconds_[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
}

std::optional<double> RatioReporter::seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? std::nullopt : std::optional<double>(found->second);
}

void RatioReporter::printRatios() const {
    std::cout << "\nRatios of our code to the raw limit on the same data (real time per iteration):\n";
    for (const Pair& pair : pairs_) {
        const auto ours = seconds(pair.name + "/ours");
        const auto limit = seconds(pair.name + "/limit");
        if (!ours || !limit)
            continue;
        const double ratio = *ours / *limit;
        char goal[64] = "no goal";
        if (pair.goal)
            std::snprintf(goal, sizeof goal, "goal <= %.2g: %s", *pair.goal, ratio <= *pair.goal ? "met" : "MISSED");
        char line[256];
        std::snprintf(line, sizeof line, "%-22s ours %-9s limit %-9s ratio ours/limit = %.2f (%s)\n", pair.name.c_str(),
                      formatSeconds(*ours).c_str(), formatSeconds(*limit).c_str(), ratio, goal);
        std::cout << line;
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Compares each benchmark of our code with the raw library work on the same data, after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using BenchFunction = std::function<void(benchmark::State&)>;

// Which time a pair is compared by. Work that waits for the disk counts by the wall clock; work that only computes
// counts by the thread's CPU time, which other processes on a busy machine do not inflate.
enum class Compare { WallTime, CpuTime };

// Prints the console report as usual and keeps the real time per iteration of every benchmark (the median when
// repeated), so that the ratio ours/limit of each pair can be printed once all have run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // Registers "<name>/ours" and "<name>/limit" next to each other. `goal` is the highest ratio ours/limit that is
    // acceptable; none when the pair is only reported.
    void registerPair(const std::string& name, std::optional<double> goal, Compare compare, benchmark::TimeUnit unit,
                      BenchFunction ours, BenchFunction limit);

    // Registers "<pair>/<what>": work our code cannot avoid that the raw limit leaves out. The pair's line then also
    // gives the ratio of ours to the limit with that work added.
    void registerUnavoidable(const std::string& pair, const std::string& what, BenchFunction function);

    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds per iteration of a benchmark that ran; nothing when it was filtered out or failed.
    std::optional<double> seconds(const std::string& name, Compare compare = Compare::WallTime) const;
    // One line per pair that ran: both times and "ratio ours/limit = X (goal <= Y)".
    void printRatios() const;

private:
    struct Pair {
        std::string name;
        std::optional<double> goal;
        Compare compare;
        std::string unavoidable;
    };
    struct Times {
        double wall;
        double cpu;
    };

    std::vector<Pair> pairs_;
    std::map<std::string, Times> times_;
    std::map<std::string, benchmark::TimeUnit> units_;
};

// A duration for people: "412 ns", "3.1 us", "18.4 ms", "0.52 s".
std::string formatSeconds(double seconds);

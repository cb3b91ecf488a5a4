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

// Prints the console report as usual and keeps the time per iteration of every benchmark (median, lowest and
// highest of the repetitions when repeated), so that the ratio ours/limit of each pair can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // Registers one benchmark that also reports the lowest and highest of its repetitions; returns it for further
    // settings.
    benchmark::internal::Benchmark* registerSingle(const std::string& name, Compare compare, benchmark::TimeUnit unit,
                                                   BenchFunction function);
    // Registers "<name>/ours" and "<name>/limit" next to each other. `goal` is the highest ratio ours/limit that is
    // acceptable; none when the pair is only reported.
    void registerPair(const std::string& name, std::optional<double> goal, Compare compare, benchmark::TimeUnit unit,
                      BenchFunction ours, BenchFunction limit);

    // Registers "<name>/alternating", which runs `ours` and `limit` once each per iteration in alternating order, so
    // that both meet the machine in the same state (the disk's queue, bursts of load elsewhere); the pair's times are
    // the medians of the single calls by the wall clock. `prepare` makes both operations before the timing starts.
    struct Operations {
        std::function<void()> ours;
        std::function<void()> limit;
    };
    void registerAlternating(const std::string& name, std::optional<double> goal, benchmark::TimeUnit unit,
                             std::function<Operations()> prepare);

    // Registers "<pair>/<what>": work our code cannot avoid that the raw limit leaves out. The pair's line then also
    // gives the ratio of ours to the limit with that work added.
    void registerUnavoidable(const std::string& pair, const std::string& what, BenchFunction function);

    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds per iteration of a benchmark that ran, by `statistic` ("median", "min" or "max") of its repetitions;
    // nothing when it was filtered out or failed.
    std::optional<double> seconds(const std::string& name, Compare compare,
                                  const std::string& statistic = "median") const;
    // The median as text with the spread of the repetitions around it: "18.4 ms +-3%".
    std::string describe(const std::string& name, Compare compare) const;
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

    void record(const std::string& name, const Run& run, Times times);

    std::vector<Pair> pairs_;
    // Benchmark name to statistic to time.
    std::map<std::string, std::map<std::string, Times>> times_;
    std::map<std::string, benchmark::TimeUnit> units_;
};

// A duration for people: "412 ns", "3.1 us", "18.4 ms", "0.52 s".
std::string formatSeconds(double seconds);

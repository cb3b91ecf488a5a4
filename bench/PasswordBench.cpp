// SPDX-License-Identifier: GPL-3.0-or-later
// The login's work: deriving the key from the password with Argon2id and unsealing the diary key.
#include "Benchmarks.h"

#include "BenchData.h"
#include "RatioReporter.h"

#include <cstdio>
#include <iostream>

namespace {
// Times the opening of a password record and reports whether login cost stays in its intended
// range. The benchmark opens one prepared record repeatedly; the summary later fetches wall and
// CPU time by the same name and judges time and Argon2id cost separately.
constexpr const char* kName = "password_record/open";
// Both bounds are in seconds and inclusive. Being too fast is a miss as well: 0.15 s fails just as
// 1.2 s does.
constexpr double kFastest = 0.2;
constexpr double kSlowest = 1.0;
} // namespace

void registerPasswordBenchmark(RatioReporter& ratios, BenchData& data) {
    ratios.registerSingle(kName, Compare::WallTime, benchmark::kMillisecond, [&data](benchmark::State& state) {
        const QByteArray& record = data.passwordRecord();
        for (auto _ : state) {
            if (!Vault::openPasswordRecord(record, BenchData::password()))
                state.SkipWithError("the password did not open its record");
        }
        // Read from the record itself, so the counters show the cost that was really timed. The
        // shift turns bytes into MiB: 67108864 >> 20 is 64.
        const PasswordCost cost = Vault::passwordRecordCost(record);
        state.counters["MiB"] = double(cost.memoryBytes >> 20);
        state.counters["passes"] = double(cost.passes);
    });
}

void printPasswordSummary(const RatioReporter& ratios, BenchData& data) {
    const auto wall = ratios.seconds(kName, Compare::WallTime);
    const auto cpu = ratios.seconds(kName, Compare::CpuTime);
    if (!wall || !cpu)
        return;
    const PasswordCost cost = Vault::passwordRecordCost(data.passwordRecord());
    // Independent of the timing: a slow machine can meet the time goal with a weak record, so
    // memory and passes must each reach their minimum.
    const bool costKept =
        cost.memoryBytes >= PasswordCost::kMinimumMemory && cost.passes >= PasswordCost::kMinimumPasses;
    const bool timeMet = *wall >= kFastest && *wall <= kSlowest;
    char line[320];
    std::snprintf(line, sizeof line,
                  "%-20s wall %s (CPU %s) per login at Argon2id %llu MiB, %llu passes (goal %.1f to %.1f s: %s; "
                  "cost at or above %llu MiB and %llu passes: %s)\n",
                  "password_record", ratios.describe(kName, Compare::WallTime).c_str(),
                  ratios.describe(kName, Compare::CpuTime).c_str(),
                  static_cast<unsigned long long>(cost.memoryBytes >> 20), static_cast<unsigned long long>(cost.passes),
                  kFastest, kSlowest, timeMet ? "met" : "MISSED",
                  static_cast<unsigned long long>(PasswordCost::kMinimumMemory >> 20),
                  static_cast<unsigned long long>(PasswordCost::kMinimumPasses), costKept ? "yes" : "NO");
    std::cout << line << std::flush;
}

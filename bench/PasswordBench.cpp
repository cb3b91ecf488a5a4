// SPDX-License-Identifier: GPL-3.0-or-later
// The login's work: deriving the key from the password with Argon2id and unsealing the diary key.
#include "Benchmarks.h"

#include "BenchData.h"
#include "RatioReporter.h"

#include <cstdio>
#include <iostream>

namespace {
constexpr const char* kName = "password_record/open";
constexpr double kFastest = 0.2;
constexpr double kSlowest = 1.0;
} // namespace

void registerPasswordBenchmark(BenchData& data) {
    benchmark::RegisterBenchmark(kName,
                                 [&data](benchmark::State& state) {
                                     const QByteArray& record = data.passwordRecord();
                                     for (auto _ : state) {
                                         if (!Vault::openPasswordRecord(record, BenchData::password()))
                                             state.SkipWithError("the password did not open its record");
                                     }
                                     const PasswordCost cost = Vault::passwordRecordCost(record);
                                     state.counters["MiB"] = double(cost.memoryBytes >> 20);
                                     state.counters["passes"] = double(cost.passes);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

void printPasswordSummary(const RatioReporter& ratios, BenchData& data) {
    const auto wall = ratios.seconds(kName, Compare::WallTime);
    const auto cpu = ratios.seconds(kName, Compare::CpuTime);
    if (!wall || !cpu)
        return;
    const PasswordCost cost = Vault::passwordRecordCost(data.passwordRecord());
    const bool costKept =
        cost.memoryBytes >= PasswordCost::kMinimumMemory && cost.passes >= PasswordCost::kMinimumPasses;
    const bool timeMet = *wall >= kFastest && *wall <= kSlowest;
    char line[320];
    std::snprintf(line, sizeof line,
                  "%-25s wall %s (CPU %s) per login at Argon2id %llu MiB, %llu passes (goal %.1f to %.1f s: %s; "
                  "cost at or above %llu MiB and %llu passes: %s)\n",
                  "password_record", formatSeconds(*wall).c_str(), formatSeconds(*cpu).c_str(),
                  static_cast<unsigned long long>(cost.memoryBytes >> 20), static_cast<unsigned long long>(cost.passes),
                  kFastest, kSlowest, timeMet ? "met" : "MISSED",
                  static_cast<unsigned long long>(PasswordCost::kMinimumMemory >> 20),
                  static_cast<unsigned long long>(PasswordCost::kMinimumPasses), costKept ? "yes" : "NO");
    std::cout << line << std::flush;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Each group of benchmarks registers itself with the reporter that compares ours with the raw limit.
#pragma once

#include <QString>

class BenchData;
class RatioReporter;

// Sizes of the generated diaries the list is rebuilt from.
inline constexpr int kListSizes[] = {1000, 10000, 100000};
inline constexpr int kLargestDiary = 100000;

void registerListRebuildBenchmarks(RatioReporter& ratios, BenchData& data);
void registerEntryBenchmarks(RatioReporter& ratios, BenchData& data);
// An edit of a 1 KiB entry in the largest diary, and the listing of a history of 100 versions.
void registerEditBenchmarks(RatioReporter& ratios, BenchData& data);
void registerSealBenchmarks(RatioReporter& ratios, BenchData& data);
void registerPasswordBenchmark(RatioReporter& ratios, BenchData& data);
void registerLoginBenchmark(RatioReporter& ratios, BenchData& data);
void registerCalendarBenchmark(RatioReporter& ratios, BenchData& data);
void registerPasswordChangeBenchmarks(RatioReporter& ratios, BenchData& data);
void registerSearchBenchmarks(RatioReporter& ratios, BenchData& data);
void registerYearsBenchmarks(RatioReporter& ratios, BenchData& data);
void registerSpellBenchmarks(RatioReporter& ratios);
// From a key press in the main screen's text area to its next paint, against a bare QPlainTextEdit.
void registerTypingBenchmarks(RatioReporter& ratios, BenchData& data);
void registerTransferBenchmarks(RatioReporter& ratios, BenchData& data);
// Import of 100 000 entries from a jrnl JSON export against parsing, sealing and inserting them raw.
void registerForeignImportBenchmarks(RatioReporter& ratios, BenchData& data);
void registerAutoBackupBenchmarks(RatioReporter& ratios, BenchData& data);
void registerSyncBenchmarks(RatioReporter& ratios, BenchData& data);
// A pass over 100 000 files of installations whose key is missing, against one read of every head.
void registerSyncHeadsBenchmarks(RatioReporter& ratios, BenchData& data);
// Receiving an edit of each of 100 000 entries against opening, sealing and writing them raw.
void registerEditSyncBenchmarks(RatioReporter& ratios, BenchData& data);

// The time of one login's key derivation and unseal next to the record's Argon2id cost.
void printPasswordSummary(const RatioReporter& ratios, BenchData& data);
// The time from Enter on the login to the main screen's first paint.
void printLoginSummary(const RatioReporter& ratios);
// The time from the calendar's command to its first paint, the index of the years built.
void printCalendarSummary(const RatioReporter& ratios);
// The time of a whole password change, key derivations included.
void printPasswordChangeSummary(const RatioReporter& ratios);
// The time from a key to the text area's paint with a 10 KiB entry, next to one frame.
void printTypingSummary(const RatioReporter& ratios);
// The time to list a history of 100 versions, next to one frame.
void printEditSummary(const RatioReporter& ratios);
// The CPU time of a sync pass that finds nothing new.
void printSyncSummary(const RatioReporter& ratios);

// The peak memory of the jrnl import and of its raw limit, each measured in a child process of its own.
namespace ForeignImportMemory {
constexpr const char* kChildFlag = "--import-memory";
// The child's side: imports `file` into the empty diary at `diary`, "ours" or "limit", and prints how far that raised
// the peak resident size, in KiB. Returns the exit code.
int runChild(const QString& what, const QString& file, const QString& diary);
// Runs both children and prints their peaks next to the file's size.
void print();
} // namespace ForeignImportMemory

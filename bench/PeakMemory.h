// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of the largest list rebuild, measured in a child process so that nothing else the benchmarks did
// has raised the peak already.
#pragma once

#include <QString>

class BenchData;

namespace PeakMemory {
constexpr const char* kChildFlag = "--peak-memory";

// The child's side: "ours" loads the screen's list from the diary in `folder` and rebuilds it, "limit" reads it raw;
// prints the peak resident size in KiB before and after each step. Returns the exit code.
// The peak resident size of this process image in KiB. Unlike ru_maxrss it starts afresh at exec, so the parent's
// size does not show through a child's.
long peakKiB();
int runChild(const QString& what, const QString& folder, int argc, char** argv);
// Runs both children on the largest diary and prints how far each raised the peak.
void print(BenchData& data);
} // namespace PeakMemory

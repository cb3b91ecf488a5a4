// SPDX-License-Identifier: GPL-3.0-or-later
// A consistent copy of a diary in use, taken with SQLite's online backup a few pages at a time: a save waits for one
// step at most, never for the whole copy.
#pragma once

#include <QString>
#include <functional>

namespace DiarySnapshot {
// Copies the last committed state of the diary at `source` into the existing empty file `target`. A save committed
// meanwhile makes SQLite start the copy afresh, so the copy is the diary as it was at one moment. Throws a Failure;
// one numbered FailureNumber::kCopyStopped when `stopped` answers true between two steps.
void write(const QString& source, const QString& target, const std::function<bool()>& stopped = {});
} // namespace DiarySnapshot

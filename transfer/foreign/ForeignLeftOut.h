// SPDX-License-Identifier: GPL-3.0-or-later
// Counting what a source holds that the diary cannot take, one count per kind.
#pragma once

#include "ForeignEntry.h"

#include <QString>
#include <vector>

namespace ForeignLeftOut {
// Adds `count` of `what` to `leftOut`, to the count of that kind when it has one; a count of 0 adds nothing.
void add(std::vector<LeftOut>& leftOut, const QString& what, qint64 count);
// Adds every count of `more` to `leftOut`.
void add(std::vector<LeftOut>& leftOut, const std::vector<LeftOut>& more);
} // namespace ForeignLeftOut

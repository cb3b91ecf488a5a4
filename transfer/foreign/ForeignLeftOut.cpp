// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForeignLeftOut.h"

#include <algorithm>

void ForeignLeftOut::add(std::vector<LeftOut>& leftOut, const QString& what, qint64 count) {
    if (count == 0)
        return;
    const auto kind =
        std::find_if(leftOut.begin(), leftOut.end(), [&what](const LeftOut& one) { return one.what == what; });
    if (kind != leftOut.end())
        kind->count += count;
    else
        leftOut.push_back({what, count});
}

void ForeignLeftOut::add(std::vector<LeftOut>& leftOut, const std::vector<LeftOut>& more) {
    for (const LeftOut& one : more)
        add(leftOut, one.what, one.count);
}

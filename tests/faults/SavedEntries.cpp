// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedEntries.h"

namespace {
constexpr int kLongest = 9000;
}

QString SavedEntries::text(int run, int index) {
    // Run 0, index 1 gives 104729 % 9000 = 5729; whole lines are appended, so the text may run
    // slightly over.
    const int length = (run * 7919 + index * 104729) % kLongest;
    QString text = QStringLiteral("kayıt %1/%2 ").arg(run).arg(index);
    while (text.size() < length)
        text += QStringLiteral("ğüşıöç ĞÜŞİÖÇ 😀\n");
    return text;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A text composed (Unicode NFC) with, for each unit of the result, the part of the original it came from: places
// found in the composed form are shown in the original, as the text area holds it.
#pragma once

#include <QString>
#include <vector>

struct ComposedText {
    QString text;
    // For unit i of `text`, the original's [starts[i], ends[i]): the whole run of characters that composed together.
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;

    static ComposedText of(const QString& original);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of day files, as Obsidian's daily notes and many Markdown journals keep them: a file per day named
// "YYYY-MM-DD" and anything after it, ending in ".md" or ".txt", in the folder or its subfolders ("2024/03/..."),
// hidden ones (".obsidian", ".trash") aside. The date is the name's; the text is the file's, UTF-8. The time is
// 00:00:00 unless the file says one: a front matter block ("---" lines) with a "time: HH:MM" or "time: HH:MM:SS" line,
// which is taken out of the text, or a first line that is only such a time ("14:05" or
// "# 14:05"), which stays in the text.
#pragma once

#include "ForeignEntry.h"

#include <QString>

class DayFiles final {
public:
    // Whether `folder` or one of its subfolders holds a day file.
    static bool recognises(const QString& folder);
    // Hands the day files to `sink` in the order of their paths; symbolic links and other files are counted as left
    // out. A file that is not UTF-8, too large or unreadable throws RefusedFile naming it.
    static ForeignSummary read(const QString& folder, const ForeignSink& sink);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of day files, as Obsidian's daily notes and many Markdown journals keep them: a file per day named
// "YYYY-MM-DD" and anything after it, ending in ".md" or ".txt", in the folder or its subfolders ("2024/03/..."),
// hidden ones (".obsidian", ".trash") aside. The date is the name's, and what follows the date in the name
// ("2024-03-14 Ankara.md") the title. The text is the file's, UTF-8, exactly as written: front matter and all. The
// time is 00:00:00 unless the file says one, by a "time: HH:MM" (or HH:MM:SS) line in its front matter (the block
// between "---" lines that opens it), or else by a first line that is only a time ("14:05", "# 14:05").
#pragma once

#include "ForeignEntry.h"

#include <QString>

class DayFiles final {
public:
    // Whether `folder` or one of its subfolders holds a day file.
    static bool recognises(const QString& folder);
    // Hands the day files to `sink` in the order of their paths. Links, other files and empty day files are counted
    // as left out. A day file that is not UTF-8 text, names no day of the calendar, says a time that is none, is too
    // large or cannot be read throws RefusedFile naming it.
    static ForeignSummary read(const QString& folder, const ForeignSink& sink);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Whether one folder lies inside another as the file system sees them, so that the diary never writes where a sync
// tool carries its live file or where a sync folder would show what must stay in the program folder.
#pragma once

#include <QString>

namespace FolderNesting {
enum class Relation { Apart, Same, FirstInsideSecond, SecondInsideFirst };

// How `first` and `second` lie to each other. Links and `..` are followed and trailing slashes ignored; a folder that
// does not exist yet counts by its nearest existing parent and the names below it; one folder reached under two
// names (other letter case on a file system that ignores case, a bind mount) counts as one. An empty path lies apart
// from everything.
Relation relation(const QString& first, const QString& second);
// True when `path` is `folder` or lies anywhere inside it.
bool isWithin(const QString& path, const QString& folder);
} // namespace FolderNesting

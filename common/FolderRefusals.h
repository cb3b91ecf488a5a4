// SPDX-License-Identifier: GPL-3.0-or-later
// The folders the diary's own folders must keep apart from. A sync folder never holds the program folder (the live
// DATA.MDB would travel with it) nor lies inside it, and never holds the automatic copies, whose dates and times are
// readable without the password; the copies never lie in the program folder, where one lost disk or folder takes
// the diary and its copies together.
#pragma once

#include <QString>
#include <optional>

namespace FolderRefusals {
// Why `syncFolder` cannot be the sync folder of the diary in `programFolder` whose copies go to `copiesFolder` (empty
// when none do); nothing when it can.
std::optional<QString> ofSyncFolder(const QString& syncFolder, const QString& programFolder,
                                    const QString& copiesFolder);
// Why `copiesFolder` cannot take the automatic copies of the diary in `programFolder` that syncs through
// `syncFolder` (empty while sync is off); nothing when it can.
std::optional<QString> ofCopiesFolder(const QString& copiesFolder, const QString& programFolder,
                                      const QString& syncFolder);
} // namespace FolderRefusals

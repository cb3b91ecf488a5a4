// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program's diary folder of one user: made at the first start, kept to its owner, laid with the
// package's empty diary.
#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

namespace UserDiaryFolder {
// Makes `folder` ready to hold the diary of user `owner`: made (with its missing parents) owner-only when absent,
// made owner-only when others may read it, and laid with a copy of `emptyDiary` when it holds no DATA.MDB yet.
// Nothing when it is ready. A folder that is a link, not a folder, someone else's or not writable is refused with
// the message that tells the user, and nothing is written; so is a failure to make it or to lay the diary.
std::optional<QString> prepare(const QString& folder, const QString& emptyDiary, uid_t owner);
} // namespace UserDiaryFolder

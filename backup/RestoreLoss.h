// SPDX-License-Identifier: GPL-3.0-or-later
// What a restore takes out of the diary: the entries the copy does not hold.
#pragma once

#include <QString>

namespace RestoreLoss {
// How many entries of the diary at `diary` have a number that the copy at `copy` does not hold: the entries written,
// imported or synced in after the copy was taken, which leave the diary when the copy takes its place. An entry that
// was deleted after the copy comes back instead and is not counted. Only the plain entry numbers are read, so no
// password is needed; both files are opened read-only. A file that cannot be read throws a Failure.
qint64 entriesLeaving(const QString& diary, const QString& copy);
// How many entries that both files hold were edited in the diary to a version the copy does not know (neither its
// current one nor one of its history): the restore brings their text of the copy's time back, and the edits leave.
// Read from the plain version ids as entriesLeaving reads numbers.
qint64 editsLeaving(const QString& diary, const QString& copy);
} // namespace RestoreLoss

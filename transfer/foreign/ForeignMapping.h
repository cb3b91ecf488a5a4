// SPDX-License-Identifier: GPL-3.0-or-later
// Turning an entry read from another diary program into an entry of this diary.
#pragma once

#include "DiaryDatabase.h"
#include "ForeignEntry.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace ForeignMapping {
// The tag a starred entry gets.
inline const QString kStarredTag = QStringLiteral("yıldızlı");

// The entry as this diary keeps it: the date "dd.MM.yyyy" and time "HH:mm:ss" of `entry`, and a UTF-8 text made of
// the title as its first line, then the text, then the tags ("#tag", and "#yıldızlı" when starred) on a last line of
// their own, but for those the title or text holds as #tags already (Day One lists the #tags typed in its text). A
// part that is empty leaves no line. A date or time the diary cannot hold (no date, a year before 1 or
// after 9999) throws RefusedFile naming the entry's place; it is never moved to a date the diary can hold.
NewEntry toEntry(const ForeignEntry& entry);

// The tags as they stand on the entry's last line, each once by the search's tag key (so "İzmir" and "izmir" are one,
// the first spelling kept): a leading '#' or '@' dropped, blanks inside a tag made '_', other characters a tag cannot
// hold made '-', and "etiket_" put before a tag that does not start with a letter. A tag with nothing left of it
// (empty, or only signs a tag cannot hold) is dropped, and so is one that `written` holds as a #tag.
QStringList tagsOf(const QStringList& tags, bool starred, QStringView written = {});
} // namespace ForeignMapping

// SPDX-License-Identifier: GPL-3.0-or-later
// The entries a reader hands on, gathered and written out one a line, so that a test compares them whole and a
// failure shows the entry that differs.
#pragma once

#include "ForeignEntry.h"

#include <QStringList>
#include <functional>

namespace EntryText {
// "29.02.2024 00:00:00 | title | text | tag,tag | ★ | place", line breaks in the texts written as "⏎".
QString describe(const ForeignEntry& entry);
// What `read` hands its sink, described.
QStringList gather(const std::function<void(const ForeignSink&)>& read);
// The diary's entries made of what `read` hands its sink: "29.02.2024 00:00:00 | text".
QStringList gatherMapped(const std::function<void(const ForeignSink&)>& read);
} // namespace EntryText

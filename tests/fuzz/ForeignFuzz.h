// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets of the readers of other diary programs share: a reader is fed arbitrary bytes and must
// either refuse them with a RefusedFile that gives a reason, or hand on entries that become entries a save would
// take and that the diary's own export writes and reads back unchanged.
#pragma once

#include "EntryShapes.h"
#include "ExportFormat.h"
#include "ExportRoundTrip.h"
#include "ForeignEntry.h"
#include "ForeignMapping.h"
#include "FuzzSupport.h"

#include <vector>

// Runs `read(sink)` and checks the promise above; a refusal after some entries were handed on counts as a refusal.
template <class Read> void checkForeignReader(Read read) {
    std::vector<NewEntry> entries;
    try {
        read([&entries](ForeignEntry&& entry) { entries.push_back(ForeignMapping::toEntry(entry)); });
    } catch (const RefusedFile& refused) {
        require(!refused.reason().isEmpty(), "a refusal without a reason");
        require(refused.line() >= 0, "a refusal at a negative line");
        return;
    }
    for (const NewEntry& entry : entries) {
        require(EntryShapes::isDateShape(entry.date), "a date a save would refuse");
        require(EntryShapes::isTimeShape(entry.time), "a time a save would refuse");
        require(ExportFormat::isUtf8(entry.text), "a text that is not UTF-8");
    }
    const QByteArray exported = exportOf(entries);
    require(sameEntries(ExportFormat::read(exported), entries), "an export of the entries reads back otherwise");
}

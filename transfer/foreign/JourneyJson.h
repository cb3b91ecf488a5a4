// SPDX-License-Identifier: GPL-3.0-or-later
// One entry of Journey's export, a JSON file per entry in its zip: "date_journal" (milliseconds since the epoch),
// "timezone" (IANA id), "text" (HTML made plain text, or kept as written when "type" names another kind), "tags",
// "favourite" (the star) and "photos" (file names, counted as left out with the images in the text).
#pragma once

#include "ForeignEntry.h"

#include <QJsonDocument>
#include <QString>
#include <vector>

class JourneyJson final {
public:
    static bool recognises(const QJsonDocument& document);
    // Hands the entry to `sink` and adds what it holds that the diary cannot take to `leftOut` (merged by kind). A
    // fault throws RefusedFile naming `memberName`.
    static void readEntry(const QJsonDocument& document, const QString& memberName, const ForeignSink& sink,
                          std::vector<LeftOut>& leftOut);
    // The summary a Journey export's reader gives: the source's name and what was left out.
    static ForeignSummary summary(std::vector<LeftOut> leftOut);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Day One's JSON export ("Journal.json", alone or in the export's zip): "metadata" with a "version", and "entries"
// of "creationDate" (ISO 8601 in UTC), "timeZone" (IANA id), "text" (Day One's Markdown), "tags", "starred" and the
// attachments "photos", "audios", "videos" and "pdfAttachments".
#pragma once

#include "ForeignEntry.h"

#include <QJsonDocument>
#include <QString>
#include <vector>

class DayOneJson final {
public:
    static bool recognises(const QJsonDocument& document);
    // Hands each entry of `document` to `sink`, dated as its own time zone saw it. Its text has Day One's backslash
    // escapes undone and its "![](dayone-moment://...)" references to attachments taken out; the attachments are
    // counted by kind as left out. An entry without "text" is an entry with an empty text (its tags and star kept):
    // it tells of a day with photos or a place, which the diary keeps as a dated entry. A fault throws RefusedFile.
    static ForeignSummary read(const QJsonDocument& document, const QString& fileName, const ForeignSink& sink);
    // `text` with Day One's escapes undone and its attachment references taken out, a reference that stood on a line
    // of its own with that line; `references` counts them by kind ("fotoğraf", "video"...).
    static QString plainMarkdown(const QString& text, std::vector<LeftOut>& references);
};

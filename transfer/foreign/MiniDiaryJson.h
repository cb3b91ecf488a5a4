// SPDX-License-Identifier: GPL-3.0-or-later
// Mini Diary's JSON export: "metadata" (application "Mini Diary", its version, the moment of export) and "entries",
// an object keyed by "YYYY-MM-DD" of "title" and "text" (Markdown, kept as written). Entries carry no time: 00:00:00.
#pragma once

#include "ForeignEntry.h"

#include <QJsonDocument>
#include <QString>

class MiniDiaryJson final {
public:
    static bool recognises(const QJsonDocument& document);
    // Hands each day's entry to `sink` in the order of the days; a fault throws RefusedFile naming `fileName` and day.
    static ForeignSummary read(const QJsonDocument& document, const QString& fileName, const ForeignSink& sink);
};

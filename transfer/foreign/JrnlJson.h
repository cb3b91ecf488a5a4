// SPDX-License-Identifier: GPL-3.0-or-later
// jrnl's JSON export (`jrnl --export json`): "entries" of "date" (YYYY-MM-DD), "time" (HH:MM), "title", "body",
// "tags" (spelled "@tag") and "starred"; beside them a "tags" object of counts, which this reader does not need.
#pragma once

#include "ForeignEntry.h"

#include <QJsonDocument>
#include <QString>

class JrnlJson final {
public:
    static bool recognises(const QJsonDocument& document);
    // Hands each entry of `document` to `sink` in the file's order; a fault throws RefusedFile naming `fileName` and
    // the entry, after the entries before it were handed on.
    static ForeignSummary read(const QJsonDocument& document, const QString& fileName, const ForeignSink& sink);
};

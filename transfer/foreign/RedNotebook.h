// SPDX-License-Identifier: GPL-3.0-or-later
// RedNotebook's journal: a folder of month files "YYYY-MM.txt", each a YAML mapping of day numbers to the day's
// "text" and its categories, or the backup zip that holds the same files.
#pragma once

#include "ForeignEntry.h"

#include <QByteArrayView>
#include <QString>

class ZipArchive;

namespace RedNotebook {
// Whether `fileName` (without folder) is a month file's name: "2024-03.txt".
bool isMonthFileName(const QString& fileName);
// Hands on the days of one month file; the year and month come from `fileName`. Throws RefusedFile naming the file
// and the line for YAML that does not parse, a day that month does not have, or a value of the wrong kind.
void readMonth(QByteArrayView yaml, const QString& fileName, const ForeignSink& sink);
// Whether `folder` holds month files and nothing that says it is anything else.
bool recognises(const QString& folder);
// Reads every month file of `folder`, oldest first. Files that are not month files are left alone; symlinks are not
// followed and are counted as left out.
ForeignSummary readFolder(const QString& folder, const ForeignSink& sink);
// Whether the archive holds month files.
bool recognises(const ZipArchive& archive);
// Reads every month file of a backup archive, oldest first.
ForeignSummary readZip(const ZipArchive& archive, const ForeignSink& sink);
} // namespace RedNotebook

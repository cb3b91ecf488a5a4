// SPDX-License-Identifier: GPL-3.0-or-later
// Diaro's backup: a zip that holds "DiaroBackup.xml", whose tables list the entries with their date in milliseconds
// since 1970 UTC, the offset of the time zone they were written in, title, text and tag ids that its tag table names.
#pragma once

#include "ForeignEntry.h"

class ZipArchive;

namespace Diaro {
// Whether the archive is a Diaro backup, plain or encrypted.
bool recognises(const ZipArchive& archive);
// Hands on the entries of the backup. An encrypted backup, XML that does not parse, and entries without a usable
// date throw RefusedFile naming the member and the entry; photos and other attachments are counted as left out.
ForeignSummary read(const ZipArchive& archive, const ForeignSink& sink);
} // namespace Diaro

// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page of an entry: a header line with the moment of printing, a line of hyphens, then the text.
#pragma once

#include "FailureNumbers.h"

#include <QDateTime>
#include <QString>

class QPrinter;

namespace EntryPrinter {
// The failure number of every printing failure.
using FailureNumber::kPrintFailure;

// Prints `text` on portrait A4 under the header naming `moment`, laid out as EntryPages lays it out. Long lines
// wrap and long texts run onto further pages. Throws Failure when the printer refuses the page settings or cannot
// print.
void printEntry(QPrinter& printer, const QDateTime& moment, const QString& text);
} // namespace EntryPrinter

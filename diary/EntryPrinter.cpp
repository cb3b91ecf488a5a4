// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryPrinter.h"

#include "EntryPages.h"

#include <QPrinter>

// Prints one entry through a local EntryPages, with finish() called after the text.
void EntryPrinter::printEntry(QPrinter& printer, const QDateTime& moment, const QString& text) {
    EntryPages pages(printer);
    pages.add(moment, text);
    pages.finish();
}

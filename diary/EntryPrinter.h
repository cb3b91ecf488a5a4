// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page of an entry: a header line with the moment of printing, a line of hyphens, then the text.
#pragma once

#include "FailureNumbers.h"

#include <QDateTime>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace EntryPrinter {
// The failure number of every printing failure.
using FailureNumber::kPrintFailure;

// Prints `text` on portrait A4 under the header naming `moment`. Long lines wrap and long texts run onto further
// pages. Throws Failure when the printer refuses the page settings or cannot print.
void printEntry(QPrinter& printer, const QDateTime& moment, const QString& text);

// Texts printed one after another on one device (a printer, a PDF file), each from a new page and laid out as
// printEntry lays out one text.
class Pages final {
public:
    // Sets the device to portrait A4; throws Failure when it refuses.
    explicit Pages(QPagedPaintDevice& device);
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    // Prints `text` under the header naming `moment`, from a new page on. Throws Failure when the device cannot.
    void add(const QDateTime& moment, const QString& text);
    // Ends the document; nothing is printed when nothing was added. Throws Failure when the device cannot finish.
    void finish();

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    bool started_ = false;
};
} // namespace EntryPrinter

// SPDX-License-Identifier: GPL-3.0-or-later
// The page layout of entries on paper, shared by printing and the PDF export: a header line with a moment, a line
// of hyphens, then the text.
#pragma once

#include <QDateTime>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

// Texts printed one after another on one device (a printer, a PDF file), each from a new page. Every failure is
// thrown as a Failure numbered FailureNumber::kPrintFailure.
class EntryPages final {
public:
    // Sets the device to portrait A4; throws Failure when it refuses.
    explicit EntryPages(QPagedPaintDevice& device);
    EntryPages(const EntryPages&) = delete;
    EntryPages& operator=(const EntryPages&) = delete;

    // Prints `text` under the header naming `moment`, from a new page on. Long lines wrap and long texts run onto
    // further pages. Throws Failure when the device cannot.
    void add(const QDateTime& moment, const QString& text);
    // Ends the document; nothing is printed when nothing was added. Throws Failure when the device cannot finish.
    void finish();

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    bool started_ = false;
};

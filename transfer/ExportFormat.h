// SPDX-License-Identifier: GPL-3.0-or-later
// The diary's own text export. Every entry reads as the main screen shows it (its date and time, a line of 35
// hyphens, its text), under a marker line that gives the byte lengths of its date, time and text. The file is read
// back by counting those bytes, never by looking for a separator, so no text can fake one: a text holding marker
// lines, NUL, CR LF or no line end at all comes back exactly.
//
//   Korvanis Türvük dışa aktarımı, biçim 1
//   (empty line)
//   ==== Türvük kaydı 1 | tarih 10 bayt | saat 8 bayt | metin 15 bayt ====
//   07.05.2006 - 14:05:09
//   -----------------------------------
//   Bugün güneş.
//   (empty line)
//   ==== Türvük dışa aktarımı sonu | 1 kayıt ====
#pragma once

#include "DiaryDatabase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>
#include <vector>

// A file that cannot be brought in, with the line (from 1) where it stops making sense.
class RefusedFile final : public std::runtime_error {
public:
    RefusedFile(qint64 line, const QString& reason);
    qint64 line() const { return line_; }
    const QString& reason() const { return reason_; }

private:
    qint64 line_;
    QString reason_;
};

namespace ExportFormat {
// The first line of an export; the number at its end changes with the layout.
inline constexpr char kSignature[] = "Korvanis Türvük dışa aktarımı, biçim 1";
// What follows an entry's text: the end of its last line and an empty line.
inline constexpr char kEntryTail[] = "\n\n";

// The signature line and an empty line.
QByteArray opening();
// The lines before an entry's text: its marker (`index` counts the entries of the file from 1), then "date - time"
// and the hyphens, as the main screen shows them.
QByteArray entryHead(qint64 index, QByteArrayView date, QByteArrayView time, qsizetype textSize);
// The last line, which counts the entries, so that a file cut short between two entries is noticed.
QByteArray closing(qint64 count);

// Whether `file` starts as an export of any layout does.
bool looksLikeExport(QByteArrayView file);
// The entries of an export, in the file's order; their texts point into `file`, which must outlive them. A file that
// is damaged, cut short, of another layout, or holds anything but UTF-8 throws RefusedFile.
std::vector<NewEntry> read(QByteArrayView file);
// A file that ends with the call would leave the texts pointing nowhere.
std::vector<NewEntry> read(QByteArray&& file) = delete;

// Whether `bytes` are UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing past U+10FFFF. Qt's own
// check decodes byte by byte; texts are mostly ASCII, which this one passes over eight bytes at a time.
bool isUtf8(QByteArrayView bytes);
// The line (from 1) of the first byte of `text` that is not UTF-8, counted from `firstLine`; 0 when it is all UTF-8.
qint64 firstLineNotUtf8(QByteArrayView text, qint64 firstLine = 1);
} // namespace ExportFormat

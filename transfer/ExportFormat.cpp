// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFormat.h"

#include "EntryShapes.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace {
// Builds the pieces of a text export and parses a whole one back into entries, with the same
// literals on both sides so that they stay in step. On the way in, read() checks the signature and
// then loops over marker lines: parseMarker gives the lengths, readEntry takes that many bytes,
// and parseEnd recognises the closing line. A Reader carries the position through all of this, and
// whatever deviates leaves as a RefusedFile with its line. The UTF-8 check at the end serves the
// parser too.
constexpr char kSignaturePrefix[] = "Korvanis Türvük dışa aktarımı, biçim ";
// The literals around the numbers carry their own spaces, so a marker line is these pieces and the
// digits joined without anything between them.
constexpr char kEntryOpen[] = "==== Türvük kaydı ";
constexpr char kDateField[] = " | tarih ";
constexpr char kTimeField[] = " bayt | saat ";
constexpr char kTextField[] = " bayt | metin ";
constexpr char kEntryClose[] = " bayt ====";
constexpr char kEndOpen[] = "==== Türvük dışa aktarımı sonu | ";
constexpr char kEndClose[] = " kayıt ====";
constexpr char kBetween[] = " - ";
constexpr char kRule[] = "-----------------------------------\n";
// More digits than any length a file can hold is no number.
constexpr qsizetype kLongestNumber = 15;

// The length is in bytes and leaves out the closing NUL; a letter such as "ü" counts as two.
QByteArrayView view(const char* literal) {
    return QByteArrayView(literal, qsizetype(std::char_traits<char>::length(literal)));
}

// Moves `line` past the literal only on a match; otherwise it stays as it was.
bool eat(QByteArrayView& line, const char* literal) {
    const QByteArrayView expected = view(literal);
    if (!line.startsWith(expected))
        return false;
    line = line.sliced(expected.size());
    return true;
}

// A decimal number without a sign or leading zeros.
std::optional<qint64> eatNumber(QByteArrayView& line) {
    qsizetype digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    // Each number has one accepted spelling: "0" and "15" pass, "007" does not. Fifteen digits
    // stay far below the limit of qint64, so the sum below cannot overflow.
    if (digits == 0 || digits > kLongestNumber || (digits > 1 && line[0] == '0'))
        return std::nullopt;
    qint64 number = 0;
    for (qsizetype i = 0; i < digits; ++i)
        number = number * 10 + (line[i] - '0');
    line = line.sliced(digits);
    return number;
}

// Passes over the character of two to four bytes at `at`; false when it is no UTF-8. Overlong forms, surrogates and
// numbers past Unicode's last character are none.
bool eatMultiByteCharacter(const unsigned char*& at, const unsigned char* end) {
    const unsigned char lead = *at;
    // C0 and C1 could only start overlong forms, so the range begins at C2 and two-byte characters
    // need no check of their value.
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (end - at < 2 || (at[1] & 0xC0) != 0x80)
            return false;
        at += 2;
        return true;
    }
    int following = 0;
    char32_t code = 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        code = lead & 0x07;
    } else {
        return false;
    }
    // The lead byte counts too: a character with two following bytes needs three left.
    if (end - at <= following)
        return false;
    for (int i = 1; i <= following; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return false;
        // Each following byte adds six bits. E2 82 AC grows from 0x2 to 0x82 and then to 0x20AC,
        // the euro sign.
        code = code << 6 | (at[i] & 0x3F);
    }
    // The value shows what the lead byte alone cannot: E0 80 80 gives 0 and is overlong, ED A0 80
    // gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000, past the end of Unicode.
    if ((following == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (following == 3 && (code < 0x10000 || code > 0x10FFFF)))
        return false;
    at += following + 1;
    return true;
}

// Walks an export from its start. Lines are counted only when the file is refused, so that reading a good file
// passes over its texts once, to check that they are UTF-8.
class Reader final {
public:
    explicit Reader(QByteArrayView file)
        : file_(file) {}

    qsizetype at() const { return at_; }
    bool atEnd() const { return at_ == file_.size(); }
    // The line (from 1) that the byte at `position` stands on.
    qint64 lineAt(qsizetype position) const { return 1 + std::count(file_.begin(), file_.begin() + position, '\n'); }

    [[noreturn]] void refuseAt(qsizetype position, const QString& reason) const {
        throw RefusedFile(lineAt(position), reason);
    }
    [[noreturn]] void refuse(const QString& reason) const { refuseAt(at_, reason); }
    [[noreturn]] void refuseCutShort() const {
        refuse(QStringLiteral("Dosya yarıda kesilmiş: kayıt bitmeden dosya bitiyor."));
    }

    // The next line without its line end.
    QByteArrayView readLine() {
        // Every line of the format ends in a line feed, so a last line without one means that the
        // file was cut.
        const qsizetype end = file_.indexOf('\n', at_);
        if (end < 0)
            refuseCutShort();
        const QByteArrayView line = file_.sliced(at_, end - at_);
        at_ = end + 1;
        return line;
    }

    // The next `size` bytes, which may span lines.
    QByteArrayView take(qint64 size) {
        // Compared with what is left instead of adding to the position, so a huge length from a
        // marker cannot overflow. Such a length is never negative, because eatNumber accepts no
        // sign.
        if (size > file_.size() - at_)
            refuseCutShort();
        const QByteArrayView bytes = file_.sliced(at_, qsizetype(size));
        at_ += qsizetype(size);
        return bytes;
    }

    void expect(const char* literal, const QString& reason) {
        const QByteArrayView expected = view(literal);
        // The length is tested first, so that a file ending inside the literal is reported as cut
        // short and not as wrongly written. The position stays put on a refusal, which makes the
        // reported line the one where the literal should begin.
        if (file_.size() - at_ < expected.size())
            refuseCutShort();
        if (file_.sliced(at_, expected.size()) != expected)
            refuse(reason);
        at_ += expected.size();
    }

    // `bytes`, which begin at `position`, as UTF-8 text; anything else is refused at its line.
    void requireUtf8(QByteArrayView bytes, qsizetype position) const {
        if (ExportFormat::isUtf8(bytes))
            return;
        throw RefusedFile(ExportFormat::firstLineNotUtf8(bytes, lineAt(position)),
                          QStringLiteral("UTF-8 olmayan bir bayt var."));
    }

private:
    QByteArrayView file_;
    qsizetype at_ = 0;
};

// The sizes are in bytes, not characters, and are only claims of the file until readEntry has
// checked them.
struct Marker {
    qint64 index;
    qint64 dateSize;
    qint64 timeSize;
    qint64 textSize;
};

// The whole line must match, so even a carriage return at its end is refused. " | tarih 10 bayt |
// saat 8 bayt | metin 15 bayt" after entry number 1 gives {1, 10, 8, 15}. The view is passed by
// value, so after a failure the caller can still try its line with parseEnd.
std::optional<Marker> parseMarker(QByteArrayView line) {
    if (!eat(line, kEntryOpen))
        return std::nullopt;
    const auto index = eatNumber(line);
    if (!index || !eat(line, kDateField))
        return std::nullopt;
    const auto date = eatNumber(line);
    if (!date || !eat(line, kTimeField))
        return std::nullopt;
    const auto time = eatNumber(line);
    if (!time || !eat(line, kTextField))
        return std::nullopt;
    const auto text = eatNumber(line);
    if (!text || !eat(line, kEntryClose) || !line.isEmpty())
        return std::nullopt;
    return Marker{*index, *date, *time, *text};
}

std::optional<qint64> parseEnd(QByteArrayView line) {
    if (!eat(line, kEndOpen))
        return std::nullopt;
    const auto count = eatNumber(line);
    if (!count || !eat(line, kEndClose) || !line.isEmpty())
        return std::nullopt;
    return count;
}

// An entry's date, time and text after its marker line. The text points into the file.
NewEntry readEntry(Reader& reader, const Marker& marker) {
    // Kept because the reader has moved on by the time the date and time are judged; their errors
    // should name the line they stand on.
    const qsizetype headAt = reader.at();
    const QByteArrayView date = reader.take(marker.dateSize);
    reader.expect(kBetween, QStringLiteral("Tarih ile saat arasında \" - \" bekleniyordu; satır, kayıt başlığındaki "
                                           "uzunluklara uymuyor."));
    const QByteArrayView time = reader.take(marker.timeSize);
    reader.expect("\n", QStringLiteral("Tarih ve saat satırı, kayıt başlığındaki uzunluklardan sonra bitmiyor."));
    // QString::fromUtf8 replaces bad bytes without an error, so they have to be refused before the
    // conversion.
    reader.requireUtf8(date, headAt);
    reader.requireUtf8(time, headAt);
    // A save takes only these shapes; an import brings in nothing a save would have refused.
    const QString dateText = QString::fromUtf8(date);
    const QString timeText = QString::fromUtf8(time);
    if (!EntryShapes::isDateShape(dateText))
        reader.refuseAt(headAt,
                        QStringLiteral("Kaydın tarihi günlüğün tarih biçiminde değil (07.05.2006 gibi olmalı)."));
    if (!EntryShapes::isTimeShape(timeText))
        reader.refuseAt(headAt, QStringLiteral("Kaydın saati günlüğün saat biçiminde değil (14:05:09 gibi olmalı)."));
    reader.expect(kRule, QStringLiteral("35 tireden oluşan ayırma çizgisi bekleniyordu."));
    const qsizetype textAt = reader.at();
    const QByteArrayView text = reader.take(marker.textSize);
    reader.requireUtf8(text, textAt);
    // Also proves the text length: if the marker's number is wrong, the empty line is normally not
    // found here. Afterwards the reader stands at the next marker.
    reader.expect(ExportFormat::kEntryTail,
                  QStringLiteral("Kaydın metni, başlığında yazan uzunlukta bitmiyor (ardından boş satır gelmeli)."));
    // fromRawData makes no copy, which is why the file's bytes must outlive the entry.
    return {dateText, timeText, QByteArray::fromRawData(text.data(), text.size())};
}
} // namespace

RefusedFile::RefusedFile(qint64 line, const QString& reason)
    : std::runtime_error(reason.toStdString())
    , line_(line)
    , reason_(reason) {}

namespace ExportFormat {
QByteArray opening() {
    return QByteArray(kSignature) + "\n\n";
}

// The caller adds the text and then kEntryTail. `textSize` has to be the text's exact byte count,
// since reading takes precisely that many bytes.
QByteArray entryHead(qint64 index, QByteArrayView date, QByteArrayView time, qsizetype textSize) {
    QByteArray head;
    // The fixed pieces come to 108 bytes, which leaves 20 for the digits of the four numbers; a
    // longer head would only make the array grow.
    head.reserve(128 + date.size() + time.size());
    head.append(kEntryOpen)
        .append(QByteArray::number(index))
        .append(kDateField)
        .append(QByteArray::number(date.size()))
        .append(kTimeField)
        .append(QByteArray::number(time.size()))
        .append(kTextField)
        .append(QByteArray::number(textSize))
        .append(kEntryClose)
        .append('\n')
        .append(date)
        .append(kBetween)
        .append(time)
        .append('\n')
        .append(kRule);
    return head;
}

QByteArray closing(qint64 count) {
    return QByteArray(kEndOpen) + QByteArray::number(count) + kEndClose + '\n';
}

// Compares only the part before the layout number, so a file of another layout is still recognised
// and read() can say what is wrong with it.
bool looksLikeExport(QByteArrayView file) {
    return file.startsWith(view(kSignaturePrefix));
}

std::vector<NewEntry> read(QByteArrayView file) {
    Reader reader(file);
    const QByteArrayView signature = reader.readLine();
    if (signature != view(kSignature)) {
        // The line is quoted in the message below, so it has to be valid text first.
        reader.requireUtf8(signature, 0);
        throw RefusedFile(1, QStringLiteral("Bu dosya Türvük dışa aktarımının başka bir biçiminde (\"%1\"); bu sürüm "
                                            "onu okuyamaz.")
                                 .arg(QString::fromUtf8(signature)));
    }
    if (!reader.readLine().isEmpty())
        throw RefusedFile(2, QStringLiteral("İlk satırdan sonra boş bir satır bekleniyordu."));
    std::vector<NewEntry> entries;
    for (;;) {
        // Tested before readLine so that a file ending between two entries gets the message about
        // the missing closing line.
        if (reader.atEnd())
            reader.refuse(QStringLiteral("Dosya yarıda kesilmiş: dosya sonu satırı yok."));
        const qsizetype markerAt = reader.at();
        const QByteArrayView line = reader.readLine();
        // Markers must count 1, 2, 3 without gaps. After two entries only 3 is accepted, so a lost
        // or repeated entry is noticed at its marker.
        const qint64 expected = qint64(entries.size()) + 1;
        if (const std::optional<Marker> marker = parseMarker(line)) {
            if (marker->index != expected)
                reader.refuseAt(markerAt,
                                QStringLiteral("Kayıtların sırası bozuk: %1. kayıt bekleniyordu.").arg(expected));
            entries.push_back(readEntry(reader, *marker));
        } else if (const std::optional<qint64> count = parseEnd(line)) {
            if (*count != qint64(entries.size()))
                reader.refuseAt(markerAt, QStringLiteral("Dosya sonu satırı %1 kayıt diyor, dosyada %2 kayıt var.")
                                              .arg(*count)
                                              .arg(entries.size()));
            // The closing line must be the last thing in the file; bytes after it are refused, not
            // ignored.
            if (!reader.atEnd())
                reader.refuse(QStringLiteral("Dosya sonu satırından sonra fazladan bilgi var."));
            return entries;
        } else {
            reader.refuseAt(markerAt, QStringLiteral("Bir kayıt başlığı ya da dosya sonu satırı bekleniyordu."));
        }
    }
}

bool isUtf8(QByteArrayView bytes) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    while (at < end) {
        // Eight bytes at a time up to the next byte that is not ASCII.
        if (end - at >= 8) {
            quint64 word = 0;
            // Copied because the address may not be aligned for an eight-byte read.
            std::memcpy(&word, at, 8);
            // Read as little-endian, the first byte of the text is the lowest of the word on any
            // machine. The mask keeps the top bit of each byte, which is set only outside ASCII.
            const quint64 high = qFromLittleEndian(word) & 0x8080808080808080ULL;
            if (high == 0) {
                at += 8;
                continue;
            }
            // If the third byte is the first one outside ASCII, the lowest set bit is 23, and 23 /
            // 8 skips the two bytes before it.
            at += std::countr_zero(high) / 8;
        } else if (*at < 0x80) {
            ++at;
            continue;
        }
        if (!eatMultiByteCharacter(at, end))
            return false;
    }
    return true;
}

qint64 firstLineNotUtf8(QByteArrayView text, qint64 firstLine) {
    if (isUtf8(text))
        return 0;
    // A line end is a byte of its own in UTF-8, never part of a longer character, so lines can be looked at alone.
    qint64 line = firstLine;
    // Each line is checked on its own and `line` advances with it. With firstLine 5 and a bad byte
    // after the first line end, the answer is 6. A last line without a line end runs to the end of
    // the text.
    for (qsizetype start = 0; start <= text.size(); ++line) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (!isUtf8(text.sliced(start, end - start)))
            return line;
        start = end + 1;
    }
    // Lines that are all valid would make a valid text, which has already returned 0, so the loop
    // finds its line before this point.
    return firstLine;
}
} // namespace ExportFormat

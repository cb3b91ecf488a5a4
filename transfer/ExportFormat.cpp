// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFormat.h"

#include <algorithm>
#include <optional>

namespace {
constexpr char kSignaturePrefix[] = "Korvanis Türvük dışa aktarımı, biçim ";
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

QByteArrayView view(const char* literal) {
    return QByteArrayView(literal, qsizetype(std::char_traits<char>::length(literal)));
}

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
    if (digits == 0 || digits > kLongestNumber || (digits > 1 && line[0] == '0'))
        return std::nullopt;
    qint64 number = 0;
    for (qsizetype i = 0; i < digits; ++i)
        number = number * 10 + (line[i] - '0');
    line = line.sliced(digits);
    return number;
}

qint64 lineEnds(QByteArrayView bytes) {
    return std::count(bytes.begin(), bytes.end(), '\n');
}

// Walks an export from its start, keeping the line it has come to.
class Reader final {
public:
    explicit Reader(QByteArrayView file)
        : file_(file) {}

    qint64 line() const { return line_; }
    bool atEnd() const { return at_ == file_.size(); }

    [[noreturn]] void refuse(const QString& reason) const { throw RefusedFile(line_, reason); }
    [[noreturn]] void refuseCutShort() const {
        refuse(QStringLiteral("Dosya yarıda kesilmiş: kayıt bitmeden dosya bitiyor."));
    }

    // The next line without its line end.
    QByteArrayView readLine() {
        const qsizetype end = file_.indexOf('\n', at_);
        if (end < 0)
            refuseCutShort();
        const QByteArrayView line = file_.sliced(at_, end - at_);
        at_ = end + 1;
        ++line_;
        return line;
    }

    // The next `size` bytes, which may span lines.
    QByteArrayView take(qint64 size) {
        if (size > file_.size() - at_)
            refuseCutShort();
        const QByteArrayView bytes = file_.sliced(at_, qsizetype(size));
        at_ += qsizetype(size);
        line_ += lineEnds(bytes);
        return bytes;
    }

    void expect(const char* literal, const QString& reason) {
        const QByteArrayView expected = view(literal);
        if (file_.size() - at_ < expected.size())
            refuseCutShort();
        if (file_.sliced(at_, expected.size()) != expected)
            refuse(reason);
        take(expected.size());
    }

    // `bytes`, which begin at line `firstLine`, as UTF-8 text; anything else is refused at its line.
    void requireUtf8(QByteArrayView bytes, qint64 firstLine) const {
        if (const qint64 bad = ExportFormat::firstLineNotUtf8(bytes, firstLine))
            throw RefusedFile(bad, QStringLiteral("UTF-8 olmayan bir bayt var."));
    }

private:
    QByteArrayView file_;
    qsizetype at_ = 0;
    qint64 line_ = 1;
};

struct Marker {
    qint64 index;
    qint64 dateSize;
    qint64 timeSize;
    qint64 textSize;
};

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

// An entry's date, time and text after its marker line.
NewEntry readEntry(Reader& reader, const Marker& marker) {
    const qint64 headLine = reader.line();
    const QByteArrayView date = reader.take(marker.dateSize);
    reader.expect(kBetween, QStringLiteral("Tarih ile saat arasında \" - \" bekleniyordu; satır, kayıt başlığındaki "
                                           "uzunluklara uymuyor."));
    const QByteArrayView time = reader.take(marker.timeSize);
    reader.expect("\n", QStringLiteral("Tarih ve saat satırı, kayıt başlığındaki uzunluklardan sonra bitmiyor."));
    reader.requireUtf8(date, headLine);
    reader.requireUtf8(time, headLine);
    reader.expect(kRule, QStringLiteral("35 tireden oluşan ayırma çizgisi bekleniyordu."));
    const qint64 textLine = reader.line();
    const QByteArrayView text = reader.take(marker.textSize);
    reader.requireUtf8(text, textLine);
    reader.expect(ExportFormat::kEntryTail,
                  QStringLiteral("Kaydın metni, başlığında yazan uzunlukta bitmiyor (ardından boş satır gelmeli)."));
    return {QString::fromUtf8(date), QString::fromUtf8(time), text.toByteArray()};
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

QByteArray entryHead(qint64 index, QByteArrayView date, QByteArrayView time, qsizetype textSize) {
    QByteArray head;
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

bool looksLikeExport(QByteArrayView file) {
    return file.startsWith(view(kSignaturePrefix));
}

std::vector<NewEntry> read(QByteArrayView file) {
    Reader reader(file);
    const QByteArrayView signature = reader.readLine();
    if (signature != view(kSignature)) {
        reader.requireUtf8(signature, 1);
        throw RefusedFile(1, QStringLiteral("Bu dosya Türvük dışa aktarımının başka bir biçiminde (\"%1\"); bu sürüm "
                                            "onu okuyamaz.")
                                 .arg(QString::fromUtf8(signature)));
    }
    if (!reader.readLine().isEmpty())
        throw RefusedFile(2, QStringLiteral("İlk satırdan sonra boş bir satır bekleniyordu."));
    std::vector<NewEntry> entries;
    for (;;) {
        if (reader.atEnd())
            reader.refuse(QStringLiteral("Dosya yarıda kesilmiş: dosya sonu satırı yok."));
        const qint64 markerLine = reader.line();
        const QByteArrayView line = reader.readLine();
        const qint64 expected = qint64(entries.size()) + 1;
        if (const std::optional<Marker> marker = parseMarker(line)) {
            if (marker->index != expected)
                throw RefusedFile(markerLine,
                                  QStringLiteral("Kayıtların sırası bozuk: %1. kayıt bekleniyordu.").arg(expected));
            entries.push_back(readEntry(reader, *marker));
        } else if (const std::optional<qint64> count = parseEnd(line)) {
            if (*count != qint64(entries.size()))
                throw RefusedFile(markerLine, QStringLiteral("Dosya sonu satırı %1 kayıt diyor, dosyada %2 kayıt var.")
                                                  .arg(*count)
                                                  .arg(entries.size()));
            if (!reader.atEnd())
                reader.refuse(QStringLiteral("Dosya sonu satırından sonra fazladan bilgi var."));
            return entries;
        } else {
            throw RefusedFile(markerLine, QStringLiteral("Bir kayıt başlığı ya da dosya sonu satırı bekleniyordu."));
        }
    }
}

qint64 firstLineNotUtf8(QByteArrayView text, qint64 firstLine) {
    if (text.isValidUtf8())
        return 0;
    // A line end is a byte of its own in UTF-8, never part of a longer character, so lines can be looked at alone.
    qint64 line = firstLine;
    for (qsizetype start = 0; start <= text.size(); ++line) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (!text.sliced(start, end - start).isValidUtf8())
            return line;
        start = end + 1;
    }
    return firstLine;
}
} // namespace ExportFormat

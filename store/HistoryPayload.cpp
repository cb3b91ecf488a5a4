// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryPayload.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Writes and reads the compact JSON object that a history row keeps sealed. Both forms of `of`
// write into one QByteArray: headOf puts down the fields before the text, then comes the text,
// then appendTail adds the time and closes the object. They differ only in whether the text is
// turned from UTF-16 into UTF-8 or is UTF-8 already. `read` goes the other way through
// QJsonDocument and needs the row's counter and parents in `version` beforehand.
char hexDigit(unsigned value) {
    return "0123456789abcdef"[value & 0xf];
}

void appendEscape(QByteArray& out, char16_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hexDigit(unsigned(unit) >> shift);
}

void appendAscii(QByteArray& out, char16_t unit) {
    switch (unit) {
    case u'"':
        out += "\\\"";
        return;
    case u'\\':
        out += "\\\\";
        return;
    case u'\b':
        out += "\\b";
        return;
    case u'\f':
        out += "\\f";
        return;
    case u'\n':
        out += "\\n";
        return;
    case u'\r':
        out += "\\r";
        return;
    case u'\t':
        out += "\\t";
        return;
    default:
        if (unit < 0x20)
            appendEscape(out, unit);
        else
            out += char(unit);
    }
}

// Needs a code of 0x80 or more, as it has no one-byte form; appendString sends smaller ones to
// appendAscii. The last six bits are common to all lengths and follow the branches: 0x20AC gives
// E2, 82 and then AC.
void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
    } else if (code < 0x10000) {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
    } else {
        out += char(0xf0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3f));
        out += char(0x80 | ((code >> 6) & 0x3f));
    }
    out += char(0x80 | (code & 0x3f));
}

// A JSON string as QJsonDocument writes it: UTF-8, the few escapes JSON asks for, and a surrogate without its pair
// (which UTF-8 cannot hold) as \u and its code.
void appendString(QByteArray& out, const QString& text) {
    out += '"';
    const QStringView units(text);
    const char16_t* const end = units.utf16() + units.size();
    for (const char16_t* at = units.utf16(); at != end; ++at) {
        if (*at < 0x80) {
            appendAscii(out, *at);
        } else if (QChar::isHighSurrogate(*at) && at + 1 != end && QChar::isLowSurrogate(at[1])) {
            appendUtf8(out, QChar::surrogateToUcs4(at[0], at[1]));
            // The low surrogate was written together with the high one, so it is stepped over
            // here.
            ++at;
        } else if (QChar::isSurrogate(*at)) {
            appendEscape(out, *at);
        } else {
            appendUtf8(out, *at);
        }
    }
    out += '"';
}

void appendField(QByteArray& out, const char* name, const QString& value) {
    // An empty buffer means the first field, which opens the object; a later one starts with a
    // comma.
    out += out.isEmpty() ? "{\"" : ",\"";
    out += name;
    out += "\":";
    appendString(out, value);
}

// Valid UTF-8 as a JSON string: its bytes as they are, but for the escapes.
void appendUtf8String(QByteArray& out, QByteArrayView utf8) {
    out += '"';
    for (const char byte : utf8) {
        // Every byte of a multi-byte sequence is 0x80 or more, so going byte by byte never takes
        // part of a character for a quote or a control character.
        if (uchar(byte) < 0x80)
            appendAscii(out, char16_t(byte));
        else
            out += byte;
    }
    out += '"';
}

// The fields before the text, in the order a QJsonObject keeps its keys, and the text's key.
QByteArray headOf(const EntryVersion& version, qsizetype textSize) {
    QByteArray out;
    out.reserve(textSize + textSize / 4 + 256);
    appendField(out, "computer", version.computer);
    out += version.concurrent ? ",\"concurrent\":true" : ",\"concurrent\":false";
    // Decimal text holds every quint64 exactly, where a double does so only up to 2^53.
    appendField(out, "counter", QString::number(version.counter));
    appendField(out, "date", version.date);
    appendField(out, "replacedAt", version.replacedAt);
    appendField(out, "replaces", QString::fromLatin1(version.replaces.toHex()));
    out += ",\"text\":";
    return out;
}

void appendTail(QByteArray& out, const EntryVersion& version) {
    appendField(out, "time", version.time);
    out += '}';
}
} // namespace

namespace HistoryPayload {
QByteArray of(const EntryVersion& version) {
    // One UTF-16 unit takes at most three bytes in UTF-8, a surrogate pair four for its two.
    QByteArray out = headOf(version, 3 * version.text.size());
    appendString(out, version.text);
    appendTail(out, version);
    return out;
}

QByteArray of(const EntryVersion& version, QByteArrayView utf8Text) {
    QByteArray out = headOf(version, utf8Text.size());
    appendUtf8String(out, utf8Text);
    appendTail(out, version);
    return out;
}

bool read(const QByteArray& plain, EntryVersion& version) {
    const QJsonObject payload = QJsonDocument::fromJson(plain).object();
    // Bytes that are no JSON object give an empty one, whose missing counter reads as an empty
    // string and equals no number. The check comes before the first assignment, so a refused
    // payload leaves `version` as it was.
    if (payload.value(QStringLiteral("counter")).toString() != QString::number(version.counter) ||
        payload.value(QStringLiteral("replaces")).toString() != QString::fromLatin1(version.replaces.toHex()))
        return false;
    version.date = payload.value(QStringLiteral("date")).toString();
    version.time = payload.value(QStringLiteral("time")).toString();
    version.text = payload.value(QStringLiteral("text")).toString();
    version.replacedAt = payload.value(QStringLiteral("replacedAt")).toString();
    version.computer = payload.value(QStringLiteral("computer")).toString();
    version.concurrent = payload.value(QStringLiteral("concurrent")).toBool();
    return true;
}
} // namespace HistoryPayload

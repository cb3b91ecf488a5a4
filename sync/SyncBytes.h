// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian bytes as the sync files lay them out: writing integers, lengths and texts, and reading them back
// without ever reading past the end.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUtf8StringView>
#include <QtEndian>
#include <optional>

class SyncBytesWriter final {
public:
    QByteArray bytes;

    void u8(quint8 value) { bytes.append(char(value)); }
    template <class T> void integer(T value) {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        bytes.append(raw, sizeof(T));
    }
    // A u32 length and the bytes.
    void blob(const QByteArray& value) {
        integer(quint32(value.size()));
        bytes.append(value);
    }
    void text(const QString& value) { blob(value.toUtf8()); }
};

// Reads from `bytes`; once a read would pass the end, every read fails and gives nothing.
class SyncBytesReader final {
public:
    explicit SyncBytesReader(QByteArrayView bytes)
        : bytes_(bytes) {}

    bool failed() const { return failed_; }
    void fail() { failed_ = true; }
    bool atEnd() const { return at_ == bytes_.size(); }
    qsizetype position() const { return at_; }

    QByteArrayView take(qsizetype size) {
        if (failed_ || size < 0 || bytes_.size() - at_ < size) {
            failed_ = true;
            return {};
        }
        const QByteArrayView part = bytes_.sliced(at_, size);
        at_ += size;
        return part;
    }
    template <class T> T integer() {
        const QByteArrayView raw = take(sizeof(T));
        return failed_ ? T(0) : qFromLittleEndian<T>(raw.data());
    }
    QByteArray blob() { return take(integer<quint32>()).toByteArray(); }
    // A u32 length and as many bytes of UTF-8; nothing when they are not UTF-8.
    std::optional<QString> text() {
        const QByteArrayView raw = take(integer<quint32>());
        if (failed_ || !QUtf8StringView(raw).isValidUtf8())
            return std::nullopt;
        return QString::fromUtf8(raw);
    }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool failed_ = false;
};

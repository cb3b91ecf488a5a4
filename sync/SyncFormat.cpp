// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncFormat.h"

#include "EntryShapes.h"

#include <QRegularExpression>
#include <QUtf8StringView>
#include <QtEndian>
#include <numeric>
#include <sodium.h>

// File layout (integers little-endian):
//   magic "TVKESIT1" | version u16 | type u8 | diary 16 | installation 16 | sequence u64 | revision u32 | key id 16 |
//   generation u64 | record count u32 | password record length u32 | password record |
//   record count × (sealed length u32 | sealed record)
// A sealed record is Vault::sealBytes of its plain form under the associated data: the kind SyncRecord (u8), every
// byte of the head above, and the record's index (u32). Its plain form is the type (u8) and then
//   EntryAdded: id 16 | date | time | text      EntryDeleted: id 16      WordAdded, Name, Place: text
//   OlderKey: 32 bytes
// where a date, time or text is a u32 length and its UTF-8 bytes.

namespace {
constexpr char kMagic[8] = {'T', 'V', 'K', 'E', 'S', 'I', 'T', '1'};
constexpr int kFixedHeadSize = 8 + 2 + 1 + 16 + 16 + 8 + 4 + 16 + 8 + 4 + 4;
constexpr int kSealOverhead = 24 + 16;

class Writer final {
public:
    QByteArray bytes;

    void u8(quint8 value) { bytes.append(char(value)); }
    template <class T> void integer(T value) {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        bytes.append(raw, sizeof(T));
    }
    void blob(const QByteArray& value) {
        integer(quint32(value.size()));
        bytes.append(value);
    }
    void text(const QString& value) { blob(value.toUtf8()); }
};

class Reader final {
public:
    explicit Reader(QByteArrayView bytes)
        : bytes_(bytes) {}

    bool failed() const { return failed_; }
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

QByteArray headBytes(const SyncFileHead& head, quint32 count) {
    Writer out;
    out.bytes.append(kMagic, sizeof kMagic);
    out.integer(head.version);
    out.u8(quint8(head.type));
    out.bytes.append(head.diary);
    out.bytes.append(head.installation);
    out.integer(head.sequence);
    out.integer(head.revision);
    out.bytes.append(head.keyId);
    out.integer(head.generation);
    out.integer(count);
    out.blob(head.passwordRecord);
    return out.bytes;
}

// What the records of a file with `head` are sealed under, made once per file: the record's index is its last four
// bytes, set for each record in turn.
class AssociatedData final {
public:
    explicit AssociatedData(const QByteArray& head) {
        out_.u8(quint8(SealedKind::SyncRecord));
        out_.bytes.append(head);
        out_.integer(quint32(0));
    }

    const QByteArray& of(quint32 index) {
        qToLittleEndian(index, out_.bytes.data() + out_.bytes.size() - sizeof index);
        return out_.bytes;
    }

private:
    Writer out_;
};

// The most bytes the plain form of `record` takes: a text of n UTF-16 units is at most 3n bytes of UTF-8.
qsizetype mostPlainBytes(const SyncRecord& record) {
    return 1 + SyncFormat::kIdSize + 3 * 4 + 3 * (record.date.size() + record.time.size()) + record.text.size();
}

QByteArray plainForm(const SyncRecord& record) {
    Writer out;
    out.bytes.reserve(mostPlainBytes(record));
    out.u8(quint8(record.type));
    switch (record.type) {
    case SyncRecord::Type::EntryAdded:
        out.bytes.append(record.id);
        out.text(record.date);
        out.text(record.time);
        out.blob(record.text);
        break;
    case SyncRecord::Type::EntryDeleted:
        out.bytes.append(record.id);
        break;
    case SyncRecord::Type::WordAdded:
    case SyncRecord::Type::Name:
    case SyncRecord::Type::Place:
        out.blob(record.text);
        break;
    case SyncRecord::Type::OlderKey:
        out.bytes.append(record.text);
        break;
    }
    return out.bytes;
}

bool isText(const QByteArray& bytes) {
    return QUtf8StringView(bytes).isValidUtf8();
}

std::optional<SyncRecord> parsePlain(const QByteArray& plain) {
    Reader in(plain);
    SyncRecord record;
    record.type = SyncRecord::Type(in.integer<quint8>());
    switch (record.type) {
    case SyncRecord::Type::EntryAdded: {
        record.id = in.take(SyncFormat::kIdSize).toByteArray();
        const std::optional<QString> date = in.text();
        const std::optional<QString> time = in.text();
        record.text = in.blob();
        // An entry no diary can hold makes its file as damaged as a record that does not open: the file is set
        // aside whole, and no later file of its writer is applied before it.
        if (!date || !time || !EntryShapes::isDateShape(*date) || !EntryShapes::isTimeShape(*time) ||
            !isText(record.text))
            return std::nullopt;
        record.date = *date;
        record.time = *time;
        break;
    }
    case SyncRecord::Type::EntryDeleted:
        record.id = in.take(SyncFormat::kIdSize).toByteArray();
        break;
    case SyncRecord::Type::WordAdded:
    case SyncRecord::Type::Name:
        record.text = in.blob();
        if (!isText(record.text))
            return std::nullopt;
        break;
    case SyncRecord::Type::Place:
        record.text = in.blob();
        break;
    case SyncRecord::Type::OlderKey:
        record.text = in.take(DiaryKey::kSize).toByteArray();
        break;
    default:
        return std::nullopt;
    }
    if (in.failed() || !in.atEnd())
        return std::nullopt;
    return record;
}

const QRegularExpression& fileNamePattern() {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{12})-([0-9]{1,9})\\.tvs$"));
    return pattern;
}
} // namespace

SyncRecord::SyncRecord(Type type, QByteArray id, QString date, QString time, QByteArray text)
    : type(type)
    , id(std::move(id))
    , date(std::move(date))
    , time(std::move(time))
    , text(std::move(text)) {}

SyncRecord::~SyncRecord() {
    dropText();
}

void SyncRecord::dropText() {
    if (text.isEmpty() || text.isDetached()) // a copy shares the bytes and wipes them when the last one goes
        Vault::wipe(text.data(), std::size_t(text.size()));
    text = QByteArray();
}

namespace SyncFormat {
QString fileName(quint64 sequence, quint32 revision) {
    return QStringLiteral("%1-%2.tvs").arg(sequence, 12, 10, QLatin1Char('0')).arg(revision);
}

std::optional<std::pair<quint64, quint32>> parseFileName(const QString& name) {
    const QRegularExpressionMatch match = fileNamePattern().match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair{match.captured(1).toULongLong(), match.captured(2).toUInt()};
}

QString folderName(const QByteArray& installation) {
    return QString::fromLatin1(installation.toHex());
}

std::optional<QByteArray> parseFolderName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    if (!pattern.match(name).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(name.toLatin1());
}

QByteArray randomId() {
    QByteArray id(kIdSize, Qt::Uninitialized);
    randombytes_buf(id.data(), kIdSize);
    return id;
}

QByteArray write(SyncFileHead head, const DiaryKey& key, const std::vector<SyncRecord>& records) {
    head.version = kVersion;
    head.keyId = Vault::keyId(key);
    const QByteArray headPart = headBytes(head, quint32(records.size()));
    Writer out;
    // Made once at its full size: grown record by record, a file of a few megabytes is copied over and over.
    out.bytes.reserve(
        std::accumulate(records.begin(), records.end(), headPart.size(), [](qsizetype sum, const SyncRecord& record) {
            return sum + 4 + kSealOverhead + mostPlainBytes(record);
        }));
    out.bytes.append(headPart);
    AssociatedData associated(headPart);
    for (quint32 index = 0; index < records.size(); ++index) {
        QByteArray plain = plainForm(records[index]);
        out.blob(Vault::sealBytes(key, plain, associated.of(index)));
        Vault::wipe(plain.data(), std::size_t(plain.size()));
    }
    return out.bytes;
}

std::optional<SyncFileHead> readHead(const QByteArray& bytes) {
    Reader in(bytes);
    if (in.take(sizeof kMagic) != QByteArrayView(kMagic, sizeof kMagic))
        return std::nullopt;
    SyncFileHead head;
    head.version = in.integer<quint16>();
    head.type = SyncFileHead::Type(in.integer<quint8>());
    head.diary = in.take(kIdSize).toByteArray();
    head.installation = in.take(kIdSize).toByteArray();
    head.sequence = in.integer<quint64>();
    head.revision = in.integer<quint32>();
    head.keyId = in.take(kIdSize).toByteArray();
    head.generation = in.integer<quint64>();
    in.integer<quint32>(); // the count, read again with the records
    head.passwordRecord = in.blob();
    if (in.failed())
        return std::nullopt;
    return head;
}

DiaryKeyPtr openAnnouncedKey(const QByteArray& passwordRecord, const QByteArray& keyId, const QString& password) {
    if (!Vault::isPasswordRecord(passwordRecord))
        return nullptr;
    DiaryKeyPtr key = Vault::openPasswordRecord(passwordRecord, password);
    return key && Vault::keyId(*key) == keyId ? key : nullptr;
}

ReadFile read(const QByteArray& bytes, const Address& address, const KeyLookup& keys) {
    ReadFile file;
    const std::optional<SyncFileHead> head = readHead(bytes);
    if (!head) {
        file.problem = Problem::Damaged;
        return file;
    }
    file.head = *head;
    if (head->version != kVersion) {
        file.problem = head->version > kVersion ? Problem::NewerVersion : Problem::Damaged;
        return file;
    }
    const bool typeKnown = head->type == SyncFileHead::Type::Records || head->type == SyncFileHead::Type::Keys;
    if (!typeKnown || head->installation != address.installation || head->sequence != address.sequence ||
        head->revision != address.revision) {
        file.problem = Problem::Damaged;
        return file;
    }
    if (head->diary != address.diary) {
        file.problem = Problem::OtherDiary;
        return file;
    }
    const DiaryKey* key = keys(head->keyId);
    if (!key) {
        file.problem = Problem::UnknownKey;
        return file;
    }
    Reader in(bytes);
    const QByteArray headPart = bytes.left(kFixedHeadSize + head->passwordRecord.size());
    in.take(headPart.size());
    const quint32 count = qFromLittleEndian<quint32>(headPart.constData() + kFixedHeadSize - 8);
    if (qint64(count) * (4 + kSealOverhead) > bytes.size()) {
        file.problem = Problem::Damaged;
        return file;
    }
    QByteArray plain;
    AssociatedData associated(headPart);
    file.records.reserve(count);
    for (quint32 index = 0; index < count; ++index) {
        // The sealed bytes are read where they are in the file, not copied.
        const QByteArrayView part = in.take(in.integer<quint32>());
        const QByteArray sealed = QByteArray::fromRawData(part.data(), part.size());
        std::optional<SyncRecord> record;
        if (!in.failed() && Vault::openBytes(*key, sealed, associated.of(index), plain))
            record = parsePlain(plain);
        Vault::wipe(plain.data(), std::size_t(plain.size()));
        if (!record) {
            file.records.clear();
            file.problem = Problem::Damaged;
            return file;
        }
        file.records.push_back(std::move(*record));
    }
    if (!in.atEnd()) {
        file.records.clear();
        file.problem = Problem::Damaged;
    }
    return file;
}
} // namespace SyncFormat

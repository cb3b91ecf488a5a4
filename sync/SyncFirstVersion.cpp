// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncFirstVersion.h"

#include "SyncRecordForm.h"

namespace {
constexpr int kSealOverhead = 24 + 16;

// What the records of a file are sealed under, made once per file: the record's index is its last four bytes, set
// for each record in turn.
class AssociatedData final {
public:
    explicit AssociatedData(QByteArrayView head) {
        out_.u8(quint8(SealedKind::SyncRecord));
        out_.bytes.append(head);
        // Holds the place of the index: `of` overwrites these four bytes, so the head is copied
        // only once per file.
        out_.integer(quint32(0));
    }

    // The reference is to the one shared buffer, so it holds an index only until the next call.
    const QByteArray& of(quint32 index) {
        qToLittleEndian(index, out_.bytes.data() + out_.bytes.size() - sizeof index);
        return out_.bytes;
    }

private:
    SyncBytesWriter out_;
};

std::optional<SyncRecord> openRecord(QByteArrayView sealedBytes, const DiaryKey& key, const QByteArray& associated) {
    // The sealed bytes are read where they are in the file, not copied.
    const QByteArray sealed = QByteArray::fromRawData(sealedBytes.data(), sealedBytes.size());
    QByteArray plain;
    std::optional<SyncRecord> record;
    if (Vault::openBytes(key, sealed, associated, plain)) {
        SyncBytesReader fields(plain);
        record = SyncRecordForm::read(fields);
        // Bytes left over after a record's fields make the whole record invalid.
        if (!fields.atEnd())
            record.reset();
    }
    Vault::wipe(plain.data(), std::size_t(plain.size()));
    return record;
}
} // namespace

namespace SyncFirstVersion {
// Checks nothing itself: SyncFormat's readLayout tests `in.failed()` afterwards, and its `read`
// tests whether the type fits the password record.
void readHead(SyncBytesReader& in, SyncFileHead& head, quint32& count) {
    head.type = SyncFileHead::Type(in.integer<quint8>());
    head.diary = in.take(SyncFormat::kIdSize).toByteArray();
    head.installation = in.take(SyncFormat::kIdSize).toByteArray();
    head.sequence = in.integer<quint64>();
    head.revision = in.integer<quint32>();
    head.keyId = in.take(SyncFormat::kIdSize).toByteArray();
    head.generation = in.integer<quint64>();
    count = in.integer<quint32>();
    head.passwordRecord = in.blob();
}

SyncFormat::Problem openRecords(QByteArrayView bytes, QByteArrayView head, quint32 count, const DiaryKey& key,
                                std::vector<SyncRecord>& records) {
    // Each record takes at least 4 + 40 bytes, so a count of 1000 needs 44000. Tested before
    // `reserve`, so that a damaged count cannot ask for memory far beyond the file's size; the
    // widening to 64 bits keeps the product from overflowing.
    if (qint64(count) * (4 + kSealOverhead) > bytes.size())
        return SyncFormat::Problem::Damaged;
    SyncBytesReader in(bytes);
    in.take(head.size());
    AssociatedData associated(head);
    records.reserve(count);
    for (quint32 index = 0; index < count; ++index) {
        const QByteArrayView part = in.take(in.integer<quint32>());
        // A length or part cut short is caught before anything is opened. As the index is part of
        // what a record is sealed under, records that changed places do not open.
        std::optional<SyncRecord> record = in.failed() ? std::nullopt : openRecord(part, key, associated.of(index));
        if (!record) {
            records.clear();
            return SyncFormat::Problem::Damaged;
        }
        records.push_back(std::move(*record));
    }
    // Bytes after the last record spoil the file, even though every record opened.
    if (!in.atEnd()) {
        records.clear();
        return SyncFormat::Problem::Damaged;
    }
    return SyncFormat::Problem::None;
}
} // namespace SyncFirstVersion

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncRecordForm.h"

#include "EntryShapes.h"
#include "SyncRecovery.h"

namespace {
bool isText(const QByteArray& bytes) {
    return QUtf8StringView(bytes).isValidUtf8();
}
} // namespace

namespace SyncRecordForm {
qsizetype mostBytes(const SyncRecord& record) {
    return 1 + SyncFormat::kIdSize + 3 * 4 + 3 * (record.date.size() + record.time.size()) + record.text.size();
}

void append(SyncBytesWriter& out, const SyncRecord& record) {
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
    case SyncRecord::Type::RecoveryKey:
        out.bytes.append(record.text);
        break;
    }
}

std::optional<SyncRecord> read(SyncBytesReader& in) {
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
    case SyncRecord::Type::RecoveryKey:
        record.text = in.take(SyncRecovery::kRecordSize).toByteArray();
        break;
    default:
        return std::nullopt;
    }
    if (in.failed())
        return std::nullopt;
    return record;
}
} // namespace SyncRecordForm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncRecordForm.h"

#include "EntryShapes.h"
#include "SyncRecovery.h"

#include <algorithm>

namespace {
bool isText(const QByteArray& bytes) {
    return QUtf8StringView(bytes).isValidUtf8();
}

// No writer makes an edit after seeing more heads of one entry than this; a record that claims more is none.
constexpr qsizetype kMostReplaced = 64;

bool isZero(const QByteArray& id) {
    return std::all_of(id.begin(), id.end(), [](char byte) { return byte == 0; });
}

// Whether an edit can be taken as one: the shapes a save gives, a version that is no first one, a counter above the
// first version's, and at least one version replaced, none of them itself.
bool isWholeEdit(const SyncRecord& record) {
    if (!EntryShapes::isDateShape(record.date) || !EntryShapes::isTimeShape(record.time) || !isText(record.text) ||
        record.counter == 0 || isZero(record.version) || record.replaces.isEmpty() ||
        record.replaces.size() % SyncFormat::kIdSize != 0 ||
        record.replaces.size() > kMostReplaced * SyncFormat::kIdSize)
        return false;
    for (qsizetype at = 0; at < record.replaces.size(); at += SyncFormat::kIdSize)
        if (QByteArrayView(record.replaces).sliced(at, SyncFormat::kIdSize) == QByteArrayView(record.version))
            return false;
    return true;
}

void readEdit(SyncBytesReader& in, SyncRecord& record, bool& whole) {
    record.id = in.take(SyncFormat::kIdSize).toByteArray();
    record.version = in.take(SyncFormat::kIdSize).toByteArray();
    record.writer = in.take(SyncFormat::kIdSize).toByteArray();
    record.counter = in.integer<quint64>();
    record.replaces = in.blob();
    const std::optional<QString> date = in.text();
    const std::optional<QString> time = in.text();
    record.text = in.blob();
    record.date = date.value_or(QString());
    record.time = time.value_or(QString());
    whole = date && time && isWholeEdit(record);
}
} // namespace

namespace SyncRecordForm {
qsizetype mostBytes(const SyncRecord& record) {
    return 1 + 3 * SyncFormat::kIdSize + 8 + 4 * 4 + 3 * (record.date.size() + record.time.size()) +
           record.text.size() + record.replaces.size();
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
    case SyncRecord::Type::EntryEdited:
        out.bytes.append(record.id);
        out.bytes.append(record.version);
        out.bytes.append(record.writer);
        out.integer(record.counter);
        out.blob(record.replaces);
        out.text(record.date);
        out.text(record.time);
        out.blob(record.text);
        break;
    case SyncRecord::Type::EntryDeletedAt:
        out.bytes.append(record.id);
        out.bytes.append(record.version);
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
    case SyncRecord::Type::EntryEdited: {
        // As an entry's, an edit's shapes are checked here, so that its file is set aside whole.
        bool whole = false;
        readEdit(in, record, whole);
        if (!whole)
            return std::nullopt;
        break;
    }
    case SyncRecord::Type::EntryDeletedAt:
        record.id = in.take(SyncFormat::kIdSize).toByteArray();
        record.version = in.take(SyncFormat::kIdSize).toByteArray();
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

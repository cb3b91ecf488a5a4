// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryDraft.h"

#include "Failure.h"
#include "FailureNumbers.h"

#include <QDataStream>
#include <QIODevice>

namespace {
// The draft of an edit is sealed for a place of its own: the place tells the two forms apart, so that no text typed
// as a new entry can ever be read as an edit of another one.
const EntryPlace kEditDraftPlace{0, QStringLiteral("edit"), QString(), SealedKind::Draft};
// The version of the edit draft's layout inside its seal.
constexpr quint8 kEditLayout = 1;

QString editPayload(const Draft& draft) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kEditLayout << draft.edit->number << draft.edit->date << draft.edit->time << draft.text;
    return QString::fromLatin1(bytes.toBase64());
}

Draft fromEditPayload(const QString& payload) {
    const QByteArray bytes = QByteArray::fromBase64(payload.toLatin1());
    QDataStream in(bytes);
    quint8 layout = 0;
    Draft draft{QString(), DraftEdit{}};
    in >> layout >> draft.edit->number >> draft.edit->date >> draft.edit->time >> draft.text;
    if (in.status() != QDataStream::Ok || layout != kEditLayout || !in.atEnd())
        throw Failure(FailureNumber::kDamagedText, QStringLiteral("Taslak bozuk: düzenlenen kayıt okunamadı."));
    return draft;
}
} // namespace

void DiaryDraft::write(const DiaryDatabase& database, const DiaryKey& key, const Draft& draft) {
    writeSealed(database, seal(key, draft));
}

void DiaryDraft::write(const DiaryDatabase& database, const DiaryKey& key, const QString& text) {
    write(database, key, Draft{text, std::nullopt});
}

QByteArray DiaryDraft::seal(const DiaryKey& key, const Draft& draft) {
    if (draft.edit)
        return Vault::Kodla(key, editPayload(draft), kEditDraftPlace);
    return Vault::Kodla(key, draft.text, kDraftPlace);
}

void DiaryDraft::writeSealed(const DiaryDatabase& database, const QByteArray& sealed) {
    database.writeSealedDraft(sealed);
}

Draft DiaryDraft::openDraft(const DiaryKey& key, const QByteArray& sealed) {
    try {
        return Draft{Vault::coz(key, sealed, kDraftPlace), std::nullopt};
    } catch (const Failure&) {
        // Not the draft of a new entry: it opens as an edit's, or it does not open at all and that failure counts.
    }
    return fromEditPayload(Vault::coz(key, sealed, kEditDraftPlace));
}

QString DiaryDraft::open(const DiaryKey& key, const QByteArray& sealed) {
    return openDraft(key, sealed).text;
}

std::optional<Draft> DiaryDraft::readDraft(const DiaryDatabase& database, const DiaryKey& key) {
    const std::optional<QByteArray> sealed = database.sealedDraft();
    if (!sealed)
        return std::nullopt;
    const Draft draft = openDraft(key, *sealed);
    // A draft sealed in the older form, before texts named their kind, is sealed again in the current form. When the
    // diary cannot be written now it stays as it is: it still opens, and the next draft replaces it anyway.
    if (Vault::isOlderForm(*sealed)) {
        try {
            write(database, key, draft);
        } catch (const Failure&) {
        }
    }
    return draft;
}

std::optional<QString> DiaryDraft::read(const DiaryDatabase& database, const DiaryKey& key) {
    const std::optional<Draft> draft = readDraft(database, key);
    return draft ? std::optional(draft->text) : std::nullopt;
}

void DiaryDraft::remove(const DiaryDatabase& database) {
    database.deleteDraft();
}

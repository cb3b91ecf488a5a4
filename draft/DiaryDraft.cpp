// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryDraft.h"

#include "Failure.h"

void DiaryDraft::write(const DiaryDatabase& database, const DiaryKey& key, const QString& text) {
    writeSealed(database, seal(key, text));
}

QByteArray DiaryDraft::seal(const DiaryKey& key, const QString& text) {
    return Vault::Kodla(key, text, kDraftPlace);
}

void DiaryDraft::writeSealed(const DiaryDatabase& database, const QByteArray& sealed) {
    database.writeSealedDraft(sealed);
}

QString DiaryDraft::open(const DiaryKey& key, const QByteArray& sealed) {
    return Vault::coz(key, sealed, kDraftPlace);
}

std::optional<QString> DiaryDraft::read(const DiaryDatabase& database, const DiaryKey& key) {
    const std::optional<QByteArray> sealed = database.sealedDraft();
    if (!sealed)
        return std::nullopt;
    const QString text = Vault::coz(key, *sealed, kDraftPlace);
    // A draft sealed in the older form, before texts named their kind, is sealed again in the current form. When the
    // diary cannot be written now it stays as it is: it still opens, and the next draft replaces it anyway.
    if (Vault::isOlderForm(*sealed)) {
        try {
            write(database, key, text);
        } catch (const Failure&) {
        }
    }
    return text;
}

void DiaryDraft::remove(const DiaryDatabase& database) {
    database.deleteDraft();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryDraft.h"

void DiaryDraft::write(const DiaryDatabase& database, const DiaryKey& key, const QString& text) {
    database.writeSealedDraft(Vault::Kodla(key, text, kDraftPlace));
}

std::optional<QString> DiaryDraft::read(const DiaryDatabase& database, const DiaryKey& key) {
    const std::optional<QByteArray> sealed = database.sealedDraft();
    if (!sealed)
        return std::nullopt;
    return Vault::coz(key, *sealed, kDraftPlace);
}

void DiaryDraft::remove(const DiaryDatabase& database) {
    database.deleteDraft();
}

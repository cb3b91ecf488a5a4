// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarySettings.h"

#include "DiarySchema.h"

namespace DiarySettings {
std::optional<QString> read(const DiaryDatabase& database, const DiaryKey& key, const QString& name) {
    const std::optional<QByteArray> sealed = database.sealedSetting(name);
    if (!sealed)
        return std::nullopt;
    return Vault::coz(key, *sealed, settingPlace(name));
}

void write(const DiaryDatabase& database, const DiaryKey& key, const QString& name, const QString& value) {
    database.writeSealedSetting(name, Vault::Kodla(key, value, settingPlace(name)));
}
} // namespace DiarySettings

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncSettings.h"

#include "DiarySettings.h"
#include "Failure.h"

#include <QSysInfo>

namespace {
const QString kFolder = QStringLiteral("ESITLEME_KLASORU");
const QString kName = QStringLiteral("ESITLEME_ADI");

std::optional<QString> readOne(const DiaryDatabase& database, const DiaryKey& key, const QString& name,
                               QStringList* unopened) {
    try {
        return DiarySettings::read(database, key, name);
    } catch (const Failure& failure) {
        if (failure.number() != Vault::kDamagedText)
            throw;
        if (unopened)
            *unopened << name;
        return std::nullopt;
    }
}
} // namespace

SyncSettings SyncSettings::read(const DiaryDatabase& database, const DiaryKey& key, QStringList* unopened) {
    SyncSettings settings;
    settings.folder = readOne(database, key, kFolder, unopened).value_or(QString());
    settings.name = readOne(database, key, kName, unopened).value_or(QString()).trimmed();
    if (settings.name.isEmpty())
        settings.name = defaultName();
    return settings;
}

void SyncSettings::write(const DiaryDatabase& database, const DiaryKey& key) const {
    DiarySettings::write(database, key, kFolder, folder);
    DiarySettings::write(database, key, kName, name);
}

QString SyncSettings::defaultName() {
    return QSysInfo::machineHostName();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncSettings.h"

#include "DiarySettings.h"

#include <QSysInfo>

namespace {
const QString kFolder = QStringLiteral("ESITLEME_KLASORU");
const QString kName = QStringLiteral("ESITLEME_ADI");

DiarySettings::Values valuesOf(const SyncSettings& settings) {
    return {{kFolder, settings.folder}, {kName, settings.name}};
}
} // namespace

SyncSettings SyncSettings::read(const DiaryDatabase& database, const DiaryKey& key, QStringList* unopened) {
    SyncSettings settings;
    settings.folder = DiarySettings::readOrNote(database, key, kFolder, unopened).value_or(QString());
    settings.name = DiarySettings::readOrNote(database, key, kName, unopened).value_or(QString()).trimmed();
    if (settings.name.isEmpty())
        settings.name = defaultName();
    return settings;
}

void SyncSettings::write(const DiaryDatabase& database, const DiaryKey& key) const {
    DiarySettings::write(database, key, valuesOf(*this));
}

void SyncSettings::write(const SqliteConnection& connection, const DiaryKey& key) const {
    DiarySettings::write(connection, key, valuesOf(*this));
}

QString SyncSettings::defaultName() {
    return QSysInfo::machineHostName();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarySettings.h"

#include "DiarySchema.h"
#include "Failure.h"

namespace {
// Seals each value for its own name, so two values swapped between rows would both fail to open.
// The order of `values` is kept, and a name given twice is passed on twice.
DiaryDatabase::SealedSettings sealedOf(const DiaryKey& key, const DiarySettings::Values& values) {
    DiaryDatabase::SealedSettings sealed;
    sealed.reserve(values.size());
    for (const auto& [name, value] : values)
        sealed.emplace_back(name, Vault::Kodla(key, value, settingPlace(name)));
    return sealed;
}
} // namespace

namespace DiarySettings {
namespace {
std::optional<QString> opened(const std::optional<QByteArray>& sealed, const DiaryKey& key, const QString& name) {
    if (!sealed)
        return std::nullopt;
    // The place must be built exactly as the writes build it: a change to settingPlace would leave
    // every value already kept unable to open.
    return Vault::coz(key, *sealed, settingPlace(name));
}
} // namespace

std::optional<QString> read(const DiaryDatabase& database, const DiaryKey& key, const QString& name) {
    return opened(database.sealedSetting(name), key, name);
}

std::optional<QString> read(const SqliteConnection& connection, const DiaryKey& key, const QString& name) {
    return opened(DiaryDatabase::sealedSetting(connection, name), key, name);
}

std::optional<QString> readOrNote(const DiaryDatabase& database, const DiaryKey& key, const QString& name,
                                  QStringList* unopened) {
    try {
        return read(database, key, name);
    } catch (const Failure& failure) {
        // Only a damaged text may count as none kept; a failure of the file itself must not pass
        // for a default.
        if (failure.number() != Vault::kDamagedText)
            throw;
        // The name is appended and the list never cleared, so one list can gather the names from
        // several calls.
        if (unopened)
            *unopened << name;
        return std::nullopt;
    }
}

void write(const DiaryDatabase& database, const DiaryKey& key, const QString& name, const QString& value) {
    database.writeSealedSetting(name, Vault::Kodla(key, value, settingPlace(name)));
}

void write(const DiaryDatabase& database, const DiaryKey& key, const Values& values) {
    // All values are sealed before the database is called, so its transaction does not last
    // through the sealing.
    database.writeSealedSettings(sealedOf(key, values));
}

void write(const SqliteConnection& connection, const DiaryKey& key, const Values& values) {
    DiaryDatabase::writeSealedSettings(connection, sealedOf(key, values));
}
} // namespace DiarySettings

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryContents.h"

#include "BackupTestFiles.h"
#include "CrashStore.h"
#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "DiarySchema.h"
#include "DiarySettings.h"
#include "Failure.h"
#include "ProgramFolder.h"
#include "SqliteConnection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {
[[noreturn]] void broken(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

QString describeBackup(const std::optional<QByteArray>& backup) {
    if (!backup)
        return QStringLiteral("no data.zrv");
    return QStringLiteral("data.zrv of %1 bytes (sha1 %2)")
        .arg(backup->size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(*backup, QCryptographicHash::Sha1).toHex().left(8)));
}

QString numbers(const std::map<qint64, EntryText>& entries) {
    QStringList out;
    for (const auto& [number, entry] : entries)
        out << QString::number(number);
    return QStringLiteral("%1 [%2]").arg(entries.size()).arg(out.join(QLatin1Char(' ')));
}

// The names of the sealed settings kept in AYAR; none in a diary without them.
QStringList settingNames(const QString& path) {
    const SqliteConnection connection(path, SqliteConnection::Mode::ReadOnly);
    QStringList names;
    if (DiarySchema::version(connection) < 2 || !DiarySchema::hasTable(connection, "AYAR"))
        return names;
    SqliteStatement query(connection, "SELECT AD FROM AYAR ORDER BY AD");
    while (query.step())
        names << query.text(0);
    return names;
}

QString changedSettings(const std::map<QString, QString>& found, const std::map<QString, QString>& expected) {
    QStringList names;
    for (const auto& [name, value] : found)
        if (!expected.count(name) || expected.at(name) != value)
            names << name;
    for (const auto& [name, value] : expected)
        if (!found.count(name))
            names << name;
    return names.join(QLatin1Char(' '));
}
} // namespace

QStringList DiaryContents::differencesFrom(const DiaryContents& expected) const {
    QStringList out;
    if (password != expected.password)
        out << QStringLiteral("opened by password \"%1\", expected \"%2\"").arg(password, expected.password);
    if (entries != expected.entries) {
        QString what = QStringLiteral("entries %1, expected %2").arg(numbers(entries), numbers(expected.entries));
        for (const auto& [number, entry] : entries) {
            const auto other = expected.entries.find(number);
            if (other != expected.entries.end() && other->second != entry)
                what += QStringLiteral("; entry %1 differs").arg(number);
        }
        out << what;
    }
    if (stamps != expected.stamps)
        out << QStringLiteral("backup stamps %1, expected %2").arg(stamps.size()).arg(expected.stamps.size());
    if (backup != expected.backup)
        out << QStringLiteral("%1, expected %2").arg(describeBackup(backup), describeBackup(expected.backup));
    if (draft != expected.draft)
        out << QStringLiteral("draft of %1 characters, expected %2")
                   .arg(draft ? draft->size() : -1)
                   .arg(expected.draft ? expected.draft->size() : -1);
    if (settings != expected.settings)
        out << QStringLiteral("settings differ: %1").arg(changedSettings(settings, expected.settings));
    return out;
}

QString DiaryContents::summary() const {
    return QStringLiteral("password \"%1\", entries %2, %3 backup stamps, %4, %5, %6 settings")
        .arg(password, numbers(entries))
        .arg(stamps.size())
        .arg(describeBackup(backup),
             draft ? QStringLiteral("a draft of %1 characters").arg(draft->size()) : QStringLiteral("no draft"))
        .arg(settings.size());
}

DiaryReader::DiaryReader(QStringList passwords)
    : passwords_(std::move(passwords)) {}

DiaryContents DiaryReader::read(const QString& folder) {
    const DiaryDatabase database = DiaryDatabase::inFolder(folder);
    DiaryContents contents;
    try {
        // The start-up probe opens the file for writing, which rolls back a journal that a crash left hot.
        database.probe();
        DiaryDatabase::verifyDiaryFile(database.path());
    } catch (const Failure& failure) {
        broken(QStringLiteral("DATA.MDB is not a sound diary: %1").arg(failure.description()));
    }

    DiaryKeyPtr key;
    try {
        const QByteArray record = database.firstPasswordRecord();
        QStringList opening;
        for (const QString& password : passwords_) {
            if (DiaryKeyPtr found = keyFor(record, password)) {
                opening << password;
                key = found;
                contents.password = password;
            }
        }
        if (opening.size() != 1)
            broken(
                QStringLiteral("%1 of the passwords open the diary (%2)").arg(opening.size()).arg(opening.join(", ")));
    } catch (const Failure& failure) {
        broken(QStringLiteral("the password record does not open: %1").arg(failure.description()));
    }

    for (const EntrySummary& summary : database.listEntries()) {
        const Entry entry = database.fetchEntry(summary.number);
        try {
            contents.entries[entry.number] = {entry.date, entry.time, CrashStore::openEntry(*key, entry)};
        } catch (const Failure& failure) {
            broken(QStringLiteral("entry %1 does not open with the key of \"%2\": %3")
                       .arg(entry.number)
                       .arg(contents.password, failure.description()));
        }
    }
    try {
        if (const std::optional<QByteArray> sealed = database.sealedDraft())
            contents.draft = CrashStore::openDraft(*key, *sealed);
        for (const QString& name : settingNames(database.path()))
            contents.settings[name] = DiarySettings::read(database, *key, name).value_or(QString());
    } catch (const Failure& failure) {
        broken(QStringLiteral("the draft or a setting does not open with the key of \"%1\": %2")
                   .arg(contents.password, failure.description()));
    }
    contents.stamps = BackupTestFiles::stamps(database.path());
    const QString backup = ProgramFolder(folder).backupFile();
    if (QFileInfo::exists(backup))
        contents.backup = BackupTestFiles::read(backup);
    return contents;
}

DiaryKeyPtr DiaryReader::keyFor(const QByteArray& record, const QString& password) {
    const auto key = std::make_pair(record, password);
    const auto found = keys_.find(key);
    if (found != keys_.end())
        return found->second;
    return keys_[key] = Vault::openPasswordRecord(record, password);
}

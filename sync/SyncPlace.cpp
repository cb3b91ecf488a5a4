// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QtEndian>
#include <sodium.h>

namespace {
void add(crypto_generichash_state& state, const QByteArray& part) {
    const quint64 size = qToLittleEndian(quint64(part.size()));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&size), sizeof size);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.constData()), part.size());
}
QString pathOf(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
} // namespace

namespace SyncPlace {
QByteArray of(const QString& folder, const QString& programFolder) {
    return of(QSysInfo::machineUniqueId(), QSysInfo::machineHostName(), pathOf(folder), pathOf(programFolder));
}

QByteArray ofFolder(const QString& folder) {
    QByteArray out(32, Qt::Uninitialized);
    const QByteArray path = pathOf(folder).toUtf8();
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(path.constData()), path.size(), nullptr, 0);
    return out;
}

QByteArray of(const QByteArray& machineId, const QString& hostName, const QString& folderPath,
              const QString& programFolderPath) {
    crypto_generichash_state state;
    QByteArray out(32, Qt::Uninitialized);
    crypto_generichash_init(&state, nullptr, 0, out.size());
    add(state, machineId);
    add(state, hostName.toUtf8());
    add(state, folderPath.toUtf8());
    add(state, programFolderPath.toUtf8());
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(out.data()), out.size());
    return out;
}
} // namespace SyncPlace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include <QDir>

ProgramFolder::ProgramFolder(QString path)
    : path_(std::move(path)) {}

QString ProgramFolder::file(const QString& name) const {
    return QDir(path_).filePath(name);
}

QString ProgramFolder::journalOf(const QString& databaseFile) {
    return databaseFile + QStringLiteral("-journal");
}

QStringList ProgramFolder::sqliteFilesBeside(const QString& databaseFile) {
    return {journalOf(databaseFile), databaseFile + QStringLiteral("-wal"), databaseFile + QStringLiteral("-shm")};
}

QString ProgramFolder::temporaryPrefixOf(const QString& file) {
    return file + QStringLiteral(".tmp-");
}

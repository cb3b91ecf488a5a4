// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryUser.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace {
QString homeOfUser(uid_t id) {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd* entry = ::getpwuid(id);
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}
} // namespace

DiaryUser DiaryUser::ofThisProcess() {
    const uid_t id = ::geteuid();
    return {homeOfUser(id), qEnvironmentVariable("XDG_DATA_HOME"), id};
}

QString DiaryUser::diaryFolder() const {
    QString dataFolder = dataHome;
    if (!QDir::isAbsolutePath(dataFolder)) {
        if (!QDir::isAbsolutePath(home))
            return QString();
        dataFolder = QDir(home).filePath(QStringLiteral(".local/share"));
    }
    return QDir::cleanPath(QDir(dataFolder).filePath(ProgramFolder::kUserFolderName));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "RescueCopies.h"

#include "AutoBackupCopy.h"
#include "BackupCopies.h"
#include "CopiesFolderNote.h"
#include "ProgramFolder.h"

#include <QFileInfo>

namespace {
std::optional<RescueCopy> ifWhole(const QString& path, const QDateTime& moment) {
    const InspectedCopy inspected = AutoBackupCopy::inspect(path);
    if (!inspected.damage.isEmpty())
        return std::nullopt;
    return RescueCopy{path, moment, inspected.entries};
}
} // namespace

namespace RescueCopies {
std::optional<RescueCopy> newestAutomatic(const QString& programFolder) {
    const std::optional<QString> folder = CopiesFolderNote::read(programFolder);
    if (!folder)
        return std::nullopt;
    for (const BackupCopy& copy : BackupCopies::list(*folder))
        if (std::optional<RescueCopy> whole = ifWhole(copy.path, copy.moment))
            return whole;
    return std::nullopt;
}

std::optional<RescueCopy> backupFile(const QString& programFolder) {
    const QFileInfo backup(ProgramFolder(programFolder).backupFile());
    if (!backup.isFile())
        return std::nullopt;
    return ifWhole(backup.filePath(), backup.lastModified());
}
} // namespace RescueCopies

// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupWarnings.h"

#include <QFile>

#include <sys/stat.h>

namespace BackupWarnings {
std::optional<QString> warning(const AutoBackupSettings& settings, const BackupPlace& place, const QDateTime& now) {
    if (!settings.on)
        return place.entries > kFewEntries ? std::optional(QStringLiteral(
                                                 "Otomatik yedekleme kapalı: günlüğünüzün başka bir yerde kopyası yok. "
                                                 "Araçlar menüsündeki \"Otomatik yedekleme...\" ile açabilirsiniz."))
                                           : std::nullopt;
    if (place.folderMissing)
        return settings.missingSince && settings.missingSince->daysTo(now.date()) >= kOldDays
                   ? std::optional(QStringLiteral("Yedek klasörü %1 gündür bulunamıyor: %2")
                                       .arg(settings.missingSince->daysTo(now.date()))
                                       .arg(settings.folder))
                   : std::nullopt;
    if (const std::optional<QDateTime> last = settings.lastCopyNotAhead(now); last && last->daysTo(now) >= kOldDays)
        return QStringLiteral("Son iyi yedek %1 gün önce alındı.").arg(last->daysTo(now));
    if (place.sameDisk)
        return QStringLiteral("Yedekleriniz günlükle aynı diskte: disk bozulursa ikisi birden gider");
    return std::nullopt;
}

bool onSameDisk(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}
} // namespace BackupWarnings

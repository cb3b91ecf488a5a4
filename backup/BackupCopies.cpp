// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupCopies.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd-HHmm");

QString nameOf(const QString& stamp) {
    return QStringLiteral("Türvük-%1.zrv").arg(stamp);
}

const QDir::Filters kFiles = QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive;
} // namespace

namespace BackupCopies {
QString nameFor(const QDateTime& moment) {
    return nameOf(moment.toString(kFormat));
}

std::optional<QDateTime> momentOf(const QString& fileName) {
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(nameOf(QStringLiteral("(\\d{4}-\\d{2}-\\d{2}-\\d{4})"))));
    const QRegularExpressionMatch match = name.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(match.captured(1), kFormat);
    if (!moment.isValid() || nameFor(moment) != fileName)
        return std::nullopt;
    return moment;
}

std::vector<BackupCopy> list(const QString& folder) {
    const QDir dir(folder);
    std::vector<BackupCopy> copies;
    for (const QString& name : dir.entryList({nameOf(QStringLiteral("*"))}, kFiles))
        if (const std::optional<QDateTime> moment = momentOf(name))
            copies.push_back({dir.filePath(name), *moment});
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.moment > b.moment; });
    return copies;
}

void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    const QString pattern = ProgramFolder::temporaryPrefixOf(nameOf(QStringLiteral("*"))) +
                            QString(ProgramFolder::kTemporaryRandomLength, QLatin1Char('?'));
    for (const QString& name : dir.entryList({pattern}, kFiles))
        QFile::remove(dir.filePath(name));
}
} // namespace BackupCopies

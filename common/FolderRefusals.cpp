// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderRefusals.h"

#include "FolderNesting.h"

#include <QDir>

using FolderNesting::Relation;

namespace {
QString shown(const QString& folder) {
    return QDir::toNativeSeparators(folder);
}
} // namespace

namespace FolderRefusals {
std::optional<QString> ofSyncFolder(const QString& syncFolder, const QString& programFolder,
                                    const QString& copiesFolder) {
    const Relation toProgram = FolderNesting::relation(syncFolder, programFolder);
    if (toProgram == Relation::Same || toProgram == Relation::SecondInsideFirst)
        return QStringLiteral("Bu klasör eşitleme klasörü olamaz: günlüğün kendi klasörü (%1) onun içinde, açık "
                              "günlük (DATA.MDB) de eşitlenirdi. Hiçbir şey değişmedi.")
            .arg(shown(programFolder));
    if (toProgram == Relation::FirstInsideSecond)
        return QStringLiteral("Bu klasör eşitleme klasörü olamaz: günlüğün kendi klasörünün (%1) içinde. Günlüğün "
                              "klasörünün dışında bir klasör seçin; hiçbir şey değişmedi.")
            .arg(shown(programFolder));
    if (FolderNesting::isWithin(copiesFolder, syncFolder))
        return QStringLiteral("Bu klasör eşitleme klasörü olamaz: otomatik yedeklerin klasörü (%1) onun içinde, "
                              "yedeklerdeki tarihler ve saatler eşitlenen klasörde şifresiz dururdu. Hiçbir şey "
                              "değişmedi.")
            .arg(shown(copiesFolder));
    return std::nullopt;
}

std::optional<QString> ofCopiesFolder(const QString& copiesFolder, const QString& programFolder,
                                      const QString& syncFolder) {
    if (FolderNesting::isWithin(copiesFolder, syncFolder))
        return QStringLiteral("Bu klasör yedek klasörü olamaz: eşitleme klasörünün (%1) içinde, kopyalardaki tarihler "
                              "ve saatler orada şifresiz dururdu. Hiçbir şey değişmedi.")
            .arg(shown(syncFolder));
    if (FolderNesting::isWithin(copiesFolder, programFolder))
        return QStringLiteral("Bu klasör yedek klasörü olamaz: günlüğün kendi klasörünün (%1) içinde; bir disk "
                              "arızası ya da silinen bir klasör günlüğü de kopyaları da götürürdü. Hiçbir şey "
                              "değişmedi.")
            .arg(shown(programFolder));
    return std::nullopt;
}
} // namespace FolderRefusals

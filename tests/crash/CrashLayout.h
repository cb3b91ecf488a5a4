// SPDX-License-Identifier: GPL-3.0-or-later
// How the recorded folder holds a program folder and the folders beside it that the program writes into: a sync
// folder and a folder of automatic copies, beside the program folder as the program wants them, never inside it.
#pragma once

#include <QDir>
#include <QString>

namespace CrashLayout {
inline const QString kProgram = QStringLiteral("günlük");
inline const QString kSync = QStringLiteral("esit");
inline const QString kCopies = QStringLiteral("kopyalar");

inline QString programIn(const QString& root) {
    return QDir(root).filePath(kProgram);
}
inline QString syncIn(const QString& root) {
    return QDir(root).filePath(kSync);
}
inline QString copiesIn(const QString& root) {
    return QDir(root).filePath(kCopies);
}
} // namespace CrashLayout

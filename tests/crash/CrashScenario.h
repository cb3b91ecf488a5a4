// SPDX-License-Identifier: GPL-3.0-or-later
// What the recorded child writes, shared by the child and the checks that expect it.
#pragma once

#include <QString>
#include <QStringList>

namespace CrashScenario {
inline const QString kDate = QStringLiteral("07.05.2006");
inline const QString kTime = QStringLiteral("14:05:09");
inline const QString kStamp = QStringLiteral("07.05.2006 - 14:05:09");

// The texts a recorded save stores, one after the other: a short one with the characters the old scrambler lost,
// and one long enough to spill over several database pages.
inline QStringList savedTexts() {
    QString longText;
    for (int line = 0; line < 120; ++line)
        longText += QStringLiteral("%1. satır: Bugün çok güzel bir gündü, ÿ ve 🙂 de yazdım.\n").arg(line);
    return {QStringLiteral("Sevgili günlük,\nbugün yağmur yağdı. ÿ 🙂"), longText};
}

// What the recorded draft writes store, one after the other: a short text, then one over several database pages.
inline QStringList draftTexts() {
    QString longText;
    for (int line = 0; line < 150; ++line)
        longText += QStringLiteral("%1. satır taslakta: henüz kaydedilmedi, ığdır şişli ÿ 🙂\n").arg(line);
    return {QStringLiteral("Yarım kalan yazı: bugün"), longText};
}
} // namespace CrashScenario

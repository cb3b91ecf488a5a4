// SPDX-License-Identifier: GPL-3.0-or-later
// Sync as the crash-state explorer's child runs it and as its checks run it again from each crash state: the diary
// of a program folder with its sync folder inside that folder, so that one record holds the files of both.
#pragma once

#include "SyncPass.h"

namespace CrashSync {
// The sync folder, inside the program folder.
inline const QString kFolder = QStringLiteral("esit");
// Where the recorded installation is and what it is called; the other installation of its diary, elsewhere.
inline const QByteArray kHere = QByteArrayLiteral("kayıtlı bilgisayar");
inline const QString kHereName = QStringLiteral("Kayıtlı bilgisayar");
inline const QByteArray kElsewhere = QByteArrayLiteral("öteki bilgisayar");
inline const QString kElsewhereName = QStringLiteral("Öteki bilgisayar");

// The sync folder of the program folder `folder`.
QString folderIn(const QString& folder);
// One pass of the diary at `diaryPath` through `syncFolder`, from `place` under `name`.
SyncOutcome pass(const QString& diaryPath, const QString& syncFolder, const QByteArray& place, const QString& name,
                 DiaryKeyPtr key, const SyncStepObserver& observer = {});
} // namespace CrashSync

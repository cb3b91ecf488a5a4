// SPDX-License-Identifier: GPL-3.0-or-later
// What every restore asks and says, from data.zrv or from an automatic copy: the confirmation, the copy's password
// (so that a forgotten one changes nothing), and the box that tells where the replaced diary waits.
#pragma once

#include "Services.h"
#include "Session.h"

#include <QString>
#include <memory>
#include <optional>

class RecoverySecret;

class QWidget;

namespace RestoreSteps {
// "<time> zamanlı yedeği yüklemek istediğinize eminmisiniz", followed by how many entries of the diary in
// `programFolder` the copy at `copy` does not hold, which leave the diary, and where the replaced diary is kept; true
// for Yes.
bool confirmed(Services& services, QWidget* parent, const QString& shownTime, const QString& programFolder,
               const QString& copy);
// The same question for a copy that takes the place of a damaged diary, whose entries cannot be counted; it says
// that the damaged file is kept.
bool confirmedOverDamaged(Services& services, QWidget* parent, const QString& shownTime);

// The password a copy opened with the recovery key of its time takes on its way into place, since the user does not
// know the copy's own.
struct NewPassword {
    std::shared_ptr<const RecoverySecret> recovery;
    QString password;
};
// How a copy was opened: its key, and the new password when its recovery key opened it.
struct CopyOpening {
    DiaryKeyPtr key;
    std::optional<NewPassword> newPassword;
};
// Asks for the password of the copy at `copy`, or the recovery key of its time, and returns the copy's key; no key,
// after saying so, when neither opens it or nothing was given. A copy opened with its recovery key asks for the new
// password at once, before anything is replaced.
CopyOpening copyKey(Services& services, QWidget* parent, const QString& copy);
// Puts the copy at `copy`, open with `copyKey`, in place of the diary in `programFolder`, open with `sessionKey`,
// and keeps the replaced diary beside it. A diary that synced hands a restored copy of itself its keys, so that what
// it wrote under a later password still opens, and its sync folder and computer name, before the copy takes its
// place. With `newPassword` the copy is re-keyed to it before it takes its place, so that a failure or a power cut
// leaves the replaced diary or the restored one under the new password. Returns whether the restored diary syncs
// through a folder.
bool replaceDiary(const QString& programFolder, const QString& copy, const DiaryKeyPtr& sessionKey,
                  const DiaryKey& copyKey, const std::optional<NewPassword>& newPassword = std::nullopt);
// The closing box; of a diary that synced through a folder it adds that the folder brings back what the other
// computers have.
void tellDone(Services& services, QWidget* parent, bool syncFolderSet);

// Puts the copy at `copy`, open with `copyKey`, in place of the damaged diary in `programFolder`, which is kept as it
// is beside it (DATA.MDB.bozuk): at the login, with no session and no key of the damaged diary; `newPassword` as for
// replaceDiary. Returns whether the restored diary syncs through a folder.
bool replaceDamagedDiary(const QString& programFolder, const QString& copy, const DiaryKey& copyKey,
                         const std::optional<NewPassword>& newPassword = std::nullopt);
// The closing box of that restore, which says where the damaged diary is kept.
void tellDamagedReplaced(Services& services, QWidget* parent, bool syncFolderSet);
} // namespace RestoreSteps

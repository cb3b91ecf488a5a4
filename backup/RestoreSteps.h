// SPDX-License-Identifier: GPL-3.0-or-later
// What every restore asks and says, from data.zrv or from an automatic copy: the confirmation, the copy's password
// (so that a forgotten one changes nothing), and the box that tells where the replaced diary waits.
#pragma once

#include "Services.h"
#include "Session.h"

#include <QString>

class QWidget;

namespace RestoreSteps {
// "<time> zamanlı yedeği yüklemek istediğinize eminmisiniz"; true for Yes.
bool confirmed(Services& services, QWidget* parent, const QString& shownTime);
// Asks for the password of the copy at `copy`; false, after saying so, when it does not open it or none was given.
bool passwordKnown(Services& services, QWidget* parent, const QString& copy);
// Whether the diary in `programFolder`, open with `key`, syncs through a folder: asked before a restore replaces it.
bool syncFolderSet(const QString& programFolder, const DiaryKeyPtr& key);
// The closing box; of a diary that synced through a folder it adds that the folder brings back what the other
// computers have.
void tellDone(Services& services, QWidget* parent, bool syncFolderSet);
} // namespace RestoreSteps

// SPDX-License-Identifier: GPL-3.0-or-later
// What every restore asks and says, from data.zrv or from an automatic copy: the confirmation, the copy's password
// (so that a forgotten one changes nothing), and the box that tells where the replaced diary waits.
#pragma once

#include "Services.h"

#include <QString>

class QWidget;

namespace RestoreSteps {
// "<time> zamanlı yedeği yüklemek istediğinize eminmisiniz"; true for Yes.
bool confirmed(Services& services, QWidget* parent, const QString& shownTime);
// Asks for the password of the copy at `copy`; false, after saying so, when it does not open it or none was given.
bool passwordKnown(Services& services, QWidget* parent, const QString& copy);
void tellDone(Services& services, QWidget* parent);
} // namespace RestoreSteps

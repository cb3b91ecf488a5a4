// SPDX-License-Identifier: GPL-3.0-or-later
// The recorded child's operation that sets a new password with the recovery key, as the login does after the
// question "Şifrenizi mi unuttunuz?" was answered:
//   reset FOLDER RECOVERY-KEY NEW-PASSWORD     RECOVERY-KEY as the user types it
#pragma once

#include "CrashOperations.h"

namespace RecoveryOperation {
// Runs the reset when `args` name it; false when they name another operation or do not fit. A failure of the reset
// is thrown as a Failure.
bool run(const QStringList& args, const CrashOperations::Returned& returned);
} // namespace RecoveryOperation

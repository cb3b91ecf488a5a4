// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryOperation.h"

#include "DiaryDatabase.h"
#include "DiaryRecovery.h"
#include "Failure.h"
#include "RecoveryKey.h"

#include <cerrno>

namespace RecoveryOperation {
// Plays the password reset in the recorded child: parses the typed recovery key, resets the
// password and reports it only after the reset returned.
bool run(const QStringList& args, const CrashOperations::Returned& returned) {
    if (args.value(0) != QLatin1String("reset") || args.size() != 4)
        return false;
    QString reason;
    const std::optional<RecoverySecret> secret = RecoveryKey::parse(args[2], &reason);
    // A key that does not parse stops here, before the diary is touched, with the parser's reason.
    if (!secret)
        throw Failure(EINVAL, reason);
    DiaryRecovery(DiaryDatabase::inFolder(args[1]).path()).resetPassword(*secret, args[3]);
    returned(QStringLiteral("password reset"));
    return true;
}
} // namespace RecoveryOperation

// SPDX-License-Identifier: GPL-3.0-or-later
// What the status line says after a pass: the entries that came and went each time, and a state worth knowing (an
// unplugged folder, files set aside, a newer format, a password changed elsewhere, a failure) once when it begins,
// not after every pass while it lasts.
#pragma once

#include "SyncPass.h"

#include <optional>

class SyncTelling final {
public:
    // The line after a pass with `outcome` through `folder`; nothing when there is nothing new to say.
    std::optional<QString> after(const SyncOutcome& outcome, const QString& folder);
    // The line after a pass that failed with `description`.
    std::optional<QString> afterFailure(const QString& description);
    // A new session, or another folder: every state is worth telling again.
    void reset() { *this = {}; }

private:
    bool folderMissing_ = false;
    QStringList setAside_;
    QStringList keptHere_;
    bool newerFormat_ = false;
    bool passwordChanged_ = false;
    QString failure_;
};

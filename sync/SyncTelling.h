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

    // Files a pass set aside, "<installation>/<name>": one never read on purpose carries its reason in brackets, or
    // has a name no sync file has; a sync file without a reason did not open and is tried again at the next pass.
    // The sentence that counts both kinds, empty for none:
    static QString setAsideCounts(const QStringList& setAside);
    // Every such file by name, those never read first, one a line; empty for none.
    static QString setAsideNames(const QStringList& setAside);

private:
    bool folderMissing_ = false;
    QStringList setAside_;
    QStringList keptHere_;
    bool newerFormat_ = false;
    bool passwordChanged_ = false;
    QString failure_;
};

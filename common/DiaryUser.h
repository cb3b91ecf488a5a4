// SPDX-License-Identifier: GPL-3.0-or-later
// The user an installed program keeps a diary for, and where that diary's folder is.
#pragma once

#include <QString>

#include <sys/types.h>

struct DiaryUser {
    // The user's home folder.
    QString home;
    // XDG_DATA_HOME as the environment sets it; empty when it is unset.
    QString dataHome;
    uid_t id = 0;

    // The user this process runs as: HOME (the password database's home when HOME is unset or empty),
    // XDG_DATA_HOME and the effective user id.
    static DiaryUser ofThisProcess();

    // $XDG_DATA_HOME/turvuk, or ~/.local/share/turvuk when XDG_DATA_HOME is unset or not an absolute path (as the
    // XDG base directory rules say); empty when no absolute home is known either.
    QString diaryFolder() const;
};

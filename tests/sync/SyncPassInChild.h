// SPDX-License-Identifier: GPL-3.0-or-later
// Passes of an installation of a SyncTestBed run by sync_pass_child, under a deadline and maybe a preloaded library.
#pragma once

#include "SyncTestBed.h"

#include <QProcessEnvironment>
#include <QStringList>

struct ChildPasses {
    // False when the child did not end by the deadline (it is killed) or did not end well.
    bool ended = false;
    QString problem;
    // What each pass did: its `pass …` line, then its `aside …` lines.
    QStringList lines;
    qint64 received = 0;
    qint64 sent = 0;

    // The names set aside by pass `index` (0 is the first).
    QStringList setAsideBy(int index) const;
};

// A library to preload into the child, with its settings.
struct Preload {
    QString library;
    QProcessEnvironment settings;
};

// Runs `passes` passes of installation `index`, with one memory of set-aside files for all of them.
ChildPasses passInChild(const SyncTestBed& bed, int index, int passes, const Preload& preload = {});

// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one operation of the diary in a child process under the file operation recorder, builds every state a power
// cut during it can leave (CrashStates), opens each as the program would and checks it:
// - DiaryReader's invariants: a sound DATA.MDB with its three tables, exactly one password opening it, every entry
//   opening with that password's key;
// - the state equals the folder as it was after the last call that returned before the crash, or after the call
//   under way: a call that returned is in, one that had not may be in or not, never half, and data.zrv is the
//   previous or the new complete backup;
// - what the program does next from that state succeeds (the next backup, unless the run says otherwise), so no
//   state needs a person to repair it.
#pragma once

#include "DiaryContents.h"

#include <QStringList>
#include <functional>
#include <vector>

// What must still work from a crash state laid out in `folder` (the recorded folder, the program folder inside it
// when the run names one), after the invariants above hold; throws std::runtime_error saying what does not.
using CrashFollowUp = std::function<void(const QString& folder)>;

struct CrashRun {
    QString operation;            // crash_child's first argument
    QStringList arguments;        // its arguments after the folder
    bool skipFolderFlush = false; // a broken variant: the recorder leaves the folder's flushes out
    // A broken variant: the recorder leaves out the flushes of the files under this relative path ("esit/").
    QString skipFileFlushUnder = {};
    CrashFollowUp followUp = {}; // unset: the next backup
    // Beyond this many states, every crash point is checked with all its unflushed operations dropped and all kept,
    // and every so many of its other states, the same ones every run.
    qsizetype maxStates = 3000;
    // The program folder, relative to the recorded folder: the child's folders (a sync folder, a backup folder) can
    // then lie beside it, as the program wants them, and not inside it.
    QString programFolder = QStringLiteral(".");
};

struct CrashReport {
    int crashPoints = 0;
    qsizetype statesBuilt = 0;
    qsizetype statesChecked = 0;
    qsizetype followedUp = 0; // states whose next steps were run: those left after opening the diary that differ
    QStringList marks;        // the calls that returned, in order
    std::vector<DiaryContents> milestones; // the folder before the run, then after each call that returned
    QStringList violations;

    QString summary(const QString& name) const;
};

class CrashExplorer final {
public:
    explicit CrashExplorer(QStringList passwords);

    // Records `run` on a copy of `folder` and checks every crash state. A run that fails, a record that does not
    // match what the child left, or a folder the program cannot read after a completed call throws
    // std::runtime_error: those are faults of the run itself, not crash states.
    CrashReport explore(const QString& folder, const CrashRun& run);

private:
    DiaryReader reader_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Two computers for the crash states of a synced diary's key changes: a diary here, in a program folder beside its
// sync folder and its folder of copies (CrashLayout), whose operation the explorer records, and another installation's
// diary kept apart, syncing through the same folder; and what each test of them shares.
#pragma once

#include "CrashExplorer.h"
#include "DiaryDatabase.h"
#include "SyncAfterCrash.h"
#include "SyncPass.h"
#include "TestDiary.h"

#include <QList>
#include <QTemporaryDir>

struct Written {
    QString date;
    QString time;
    QString text;

    QString shown() const { return date + QLatin1Char(' ') + time + QLatin1Char(' ') + text; }
};

// A text over several database pages, written at `where`.
QString longText(const QString& where);
// What `entries` show, sorted.
QStringList shownOf(const QList<Written>& entries);

class TwoComputers final {
public:
    TwoComputers();

    QString root() const { return root_.path(); }
    QString herePath() const;
    QString sync() const;
    DiaryDatabase here() const { return DiaryDatabase(herePath()); }
    DiaryDatabase elsewhere() const { return elsewhere_.database(); }

    // Both installations of one diary with `password`, syncing here through the sync folder: the other one a copy of
    // this one before anything was written.
    void shareOneDiary(const QString& password);
    // Two diaries, each with its own password.
    void twoDiaries(const QString& herePassword, const QString& elsewherePassword);

    void saveHere(const Written& entry) const;
    void saveElsewhere(const Written& entry) const;
    void changeHere(const QString& password);
    void changeElsewhere(const QString& password);
    // Syncs the diary here alone through `folder`, kept in its settings.
    void syncHereThrough(const QString& folder) const;
    SyncOutcome passHere() const;
    SyncOutcome passElsewhere() const;

    // The run of `operation` with `arguments` after the key here, whose every state must settle as `goal` says.
    CrashRun run(const QString& operation, const QStringList& arguments, const SyncGoal& goal) const;
    // Records `run`, prints what it checked and the first broken state.
    CrashReport explored(const CrashRun& run, const SyncGoal& goal, const QString& name) const;

    DiaryKeyPtr hereKey;
    DiaryKeyPtr elsewhereKey;

private:
    QTemporaryDir root_;
    TestDiary elsewhere_;
};

// The first few of `violations`, for a message.
QString firstOf(const QStringList& violations);

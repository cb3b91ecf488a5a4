// SPDX-License-Identifier: GPL-3.0-or-later
// The operations of the recorded child that take up keys, restore, copy, bring entries in and keep settings. Each
// calls the program's own functions as the screens do after their questions were answered, and marks each call that
// returned. FOLDER is a program folder; ROOT a folder laid out as CrashLayout says.
//   join ROOT KEY PASSWORD          joins the diary of ROOT's sync folder with its PASSWORD, then keeps that folder
//   adopt ROOT KEY PASSWORD         takes up the password changed on another computer
//   restore-synced ROOT KEY COPY PASSWORD   restores the copy at COPY (relative to ROOT) that PASSWORD opens
//   copy ROOT KEY MOMENT            takes the automatic copy of MOMENT (ISO 8601) into ROOT's folder of copies, lets
//                                   the older ones go by the kept rules and notes it in the settings
//   import FOLDER KEY FILE          brings the entries of FILE into the diary
//   write FOLDER KEY WHAT           writes the draft twice and removes it (draft), or keeps a group of settings:
//                                   idle-minutes, sync-settings, backup-settings
// KEY is the diary key of the session in hex.
#pragma once

#include <QStringList>
#include <functional>

namespace CrashOperations {
using Returned = std::function<void(const QString& what)>;
// Runs the operation `args` names (the operation, then its arguments); false when it names none of these or its
// arguments do not fit. A failure of the operation is thrown as a Failure.
bool run(const QStringList& args, const Returned& returned);
} // namespace CrashOperations

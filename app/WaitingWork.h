// SPDX-License-Identifier: GPL-3.0-or-later
// Long work off the user-interface thread, for a handler that must wait for its outcome.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs `work` on a thread of its own and returns when it is done. Meanwhile the windows keep repainting but take
// no input, so nothing else can reach the diary half-way; a busy cursor, and a window with `label` when the work
// lasts, show that it goes on. What the work throws is thrown again here.
void runWhileWaiting(QWidget* parent, const QString& label, const std::function<void()>& work);

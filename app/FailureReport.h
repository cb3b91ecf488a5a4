// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a failure that no handler catches: its number and description, then the end.
#pragma once

#include "Services.h"

#include <functional>

class Failure;

// Shows the failure's number and description in a message box and ends the program.
void reportUncaughtFailure(Services& services, QWidget* parent, const Failure& failure);

// Runs a handler that does not catch failures itself. Returns false when a failure ended the program.
bool runReportingFailures(Services& services, QWidget* parent, const std::function<void()>& handler);

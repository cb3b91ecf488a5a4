// SPDX-License-Identifier: GPL-3.0-or-later
// The command that opens the history of the entry shown on the main screen.
#pragma once

struct CapabilityHost;

void addHistoryCommand(CapabilityHost& host);

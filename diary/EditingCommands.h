// SPDX-License-Identifier: GPL-3.0-or-later
// The command that edits the entry shown on the main screen.
#pragma once

class CommandTable;

void addEditingCommand(CommandTable& commands);

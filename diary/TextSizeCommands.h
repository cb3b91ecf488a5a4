// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that make the main screen's reading text larger, smaller or the usual size again.
#pragma once

class CommandTable;

void addTextSizeCommands(CommandTable& commands);

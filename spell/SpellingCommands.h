// SPDX-License-Identifier: GPL-3.0-or-later
// What the spelling check offers the main screen: the "Yazım denetimi" switch of its text area.
#pragma once

struct CapabilityHost;

void addSpellingCommands(CapabilityHost& host);

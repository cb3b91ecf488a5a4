// SPDX-License-Identifier: GPL-3.0-or-later
// What the search offers the main screen: "Günlükte Ara" on Ctrl+F.
#pragma once

struct CapabilityHost;

void addSearchCommands(CapabilityHost& host);

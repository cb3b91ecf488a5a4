// SPDX-License-Identifier: GPL-3.0-or-later
// What the search offers the main screen: "Günlükte Ara" on Ctrl+F, with the tags of the session's index `years`.
#pragma once

class DiaryYears;
struct CapabilityHost;

void addSearchCommands(CapabilityHost& host, DiaryYears& years);

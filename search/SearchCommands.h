// SPDX-License-Identifier: GPL-3.0-or-later
// What the search offers the main screen: "Günlükte Ara" on Ctrl+F, with the tags of the session's index `years`, and
// the next and previous result of the open search on F3 and Shift+F3.
#pragma once

class DiaryYears;
struct CapabilityHost;

void addSearchCommands(CapabilityHost& host, DiaryYears& years);

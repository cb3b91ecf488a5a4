// SPDX-License-Identifier: GPL-3.0-or-later
// "Takvim..." (Ctrl+T) in the main screen's menu.
#pragma once

struct CapabilityHost;
class DiaryYears;

void addCalendarCommand(CapabilityHost& host, DiaryYears& years);

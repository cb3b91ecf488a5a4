// SPDX-License-Identifier: GPL-3.0-or-later
// "Takvim..." (Ctrl+T) in the main screen's menu, and "Geçmişte bugün" after the login when the user asks for it.
#pragma once

struct CapabilityHost;
class DiaryYears;

void addCalendarCommand(CapabilityHost& host, DiaryYears& years);

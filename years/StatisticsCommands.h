// SPDX-License-Identifier: GPL-3.0-or-later
// What the statistics offer the main screen: "İstatistik...", reached through the menu.
#pragma once

class DiaryYears;
struct CapabilityHost;

void addStatisticsCommand(CapabilityHost& host, DiaryYears& years);

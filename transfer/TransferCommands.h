// SPDX-License-Identifier: GPL-3.0-or-later
// What export and import offer the main screen: "Dışa aktar..." on Ctrl+E and "İçe aktar..." on Ctrl+I.
#pragma once

struct CapabilityHost;

void addTransferCommands(CapabilityHost& host);
